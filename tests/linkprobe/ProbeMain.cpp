// Nothing is called: the program exists so that the linker has to resolve every symbol of the one
// library linked whole beside it.
int main()
{
    return 0;
}
