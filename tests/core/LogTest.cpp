// The log hook: the default streams, formatting, capture and restore, and messages from several threads.
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "core/Log.h"

TEST(Log, TheDefaultWritesEachMessageAsALineToItsStream)
{
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Log(LogStream::Error, "to the error stream");
    Log(LogStream::Output, "to the output");
    // This format brings its own line end and the next one has none, yet the expected text holds a
    // single line end after each, so a trailing one is not doubled.
    LogFormatted(LogStream::Error, "Invalid pmapbits %d\n", 17);
    LogFormatted(LogStream::Output, "%s, %d", "no line end", 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to the output\nno line end, 2\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to the error stream\nInvalid pmapbits 17\n");
}

TEST(Log, ACaptureSilencesTheStreamsAndPutsTheHookItFoundBack)
{
    std::vector<std::string> outer;
    // The lambda refers to outer, so the hook has to be replaced before outer goes out of scope.
    // SetLogHook(nullptr) below does that and brings the default streams back.
    SetLogHook([&](LogStream, std::string_view message) { outer.emplace_back(message); });
    {
        testing::internal::CaptureStderr();
        // Takes over from the hook set above until the end of this block. The stderr capture stays
        // empty meanwhile, and outer receives only "after", which is logged once the block has
        // closed.
        LogCapture capture;
        Log(LogStream::Error, "first");
        Log(LogStream::Output, "between");
        LogFormatted(LogStream::Error, "%s", std::string(300, 'x').c_str()); // longer than any small buffer
        EXPECT_EQ(capture.Text(LogStream::Error), "first\n" + std::string(300, 'x') + "\n");
        EXPECT_EQ(capture.Text(LogStream::Output), "between\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    Log(LogStream::Error, "after");
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
    SetLogHook(nullptr);
    testing::internal::CaptureStderr();
    Log(LogStream::Error, "default again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "default again\n");
}

TEST(Log, MessagesFromSeveralThreadsArriveWhole)
{
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; i++)
                LogFormatted(LogStream::Error, "thread %d message %d", t, i);
        });
    // Joining first means that no thread is still logging when the text is read.
    for (std::thread &thread : threads)
        thread.join();
    std::string text = capture.Text(LogStream::Error);
    size_t lines = 0;
    // Walks the text line by line. Messages mixed into one another would break the "thread " start
    // of a line or change the count of 4 * 200 = 800.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, lines++)
        EXPECT_EQ(text.compare(start, 7, "thread "), 0) << text.substr(start, end - start);
    EXPECT_EQ(lines, 800u);
}
