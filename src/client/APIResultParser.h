#pragma once
// Turns the body of an API reply into the result object that the request broker delivers. Runs on the
// broker's worker thread and touches nothing shared.
class APIResultParser
{
public:
    APIResultParser() = default;
    APIResultParser(const APIResultParser &) = delete;
    APIResultParser &operator=(const APIResultParser &) = delete;

    // A new result, or null when the reply gives none (the request then fails). The body is
    // zero-terminated past its length.
    virtual void *ProcessResponse(unsigned char *data, int dataLength);
    // Frees a result of this parser that was never delivered.
    virtual void Cleanup(void *objectPtr);
    virtual ~APIResultParser();
};
