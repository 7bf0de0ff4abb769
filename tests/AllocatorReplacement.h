#pragma once
// Whether a test program may replace the global operator new and delete. The runtimes of some
// sanitizers (the thread, memory and leak sanitizers, when linked statically as clang does) define them
// themselves, and a program that defines them too does not link; with those the tests that count
// allocations skip the count.
#if defined(__SANITIZE_THREAD__)
#define SABLIX_MAY_REPLACE_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(leak_sanitizer)
#define SABLIX_MAY_REPLACE_OPERATOR_NEW 0
#endif
#endif
#ifndef SABLIX_MAY_REPLACE_OPERATOR_NEW
#define SABLIX_MAY_REPLACE_OPERATOR_NEW 1
#endif
