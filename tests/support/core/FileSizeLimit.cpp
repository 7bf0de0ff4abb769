/*
 * Lowers only the process's soft file size limit, since an unprivileged process could not raise a
 * lowered hard one again.
 */
#include "support/core/FileSizeLimit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t size)
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &before) != 0)
        return;
    rlimit small = before;
    small.rlim_cur = size;
    set = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (set)
        setrlimit(RLIMIT_FSIZE, &before);
}
