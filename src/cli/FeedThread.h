#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plovera {
class KeywordListFeed;
}

namespace plovera::cli {

// Runs a KeywordListFeed (or anything else that takes the kept keyword lines in order) on a
// thread of its own, so that the list is made and written while the main thread goes on reading
// and checking the input. Lines are copied on the way: the reader's buffer changes under them.
class FeedThread {
public:
    using AddLines = std::function<void(std::string_view lines)>;
    using Finish = std::function<void()>;

    // Starts the thread. Throws std::system_error when there is none to be had.
    explicit FeedThread(KeywordListFeed& feed);
    // The same for whatever addLines hands the lines to; finish is called once they are all in.
    FeedThread(AddLines addLines, Finish finish);
    FeedThread(const FeedThread&) = delete;
    FeedThread& operator=(const FeedThread&) = delete;
    // Stops the thread without finishing the feed: lines still queued are dropped.
    ~FeedThread();

    // Queues lines, each ended by LF, waiting while the queue is full. Once the feed has
    // failed, lines are dropped; finish() tells why.
    void add(std::string_view lines);
    // Waits until every queued line was fed and the feed finished; throws what the feed threw.
    void finish();

private:
    void run();
    void stop(bool finishFeed);

    AddLines m_addLines;
    Finish m_finish;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    // Buffers already fed, kept for the next lines: fresh memory costs a page fault per page.
    std::vector<std::string> m_spare;
    bool m_closing = false;
    bool m_finishFeed = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace plovera::cli
