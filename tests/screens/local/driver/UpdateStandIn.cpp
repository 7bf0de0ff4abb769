// Stands in for a newly installed program in the updater's end-to-end tests: writes how it was started
// (its program name, its argument count and its working directory) to "standin.log" in the working
// directory, and ends.
#include <climits>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    char folder[PATH_MAX] = "";
    if (!getcwd(folder, sizeof folder))
        return 1;
    FILE *log = std::fopen("standin.log", "w");
    if (!log)
        return 1;
    std::fprintf(log, "argv0=%s\nargc=%d\ncwd=%s\n", argc > 0 ? argv[0] : "", argc, folder);
    std::fclose(log);
    return 0;
}
