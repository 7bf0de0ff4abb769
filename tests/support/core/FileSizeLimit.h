#pragma once
// Files of this process may grow to a given size and no further while the guard lives: a write past it
// fails as on a full disk, at the moment the bytes go out (SIGXFSZ is ignored, so the write returns an
// error instead of ending the process). The old limit is back when the guard goes.
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t size);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set (the test then proves nothing).
    bool Set() const { return set; }

private:
    rlimit before{};
    bool set = false;
};
