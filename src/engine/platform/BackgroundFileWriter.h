// Whole-file writes done one after another on a thread of their own, so a frame never waits for the disk.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes run strictly in the order they were queued, each through WriteFileAtomic (temporary file, sync,
// rename), on one thread that starts with the first write. A write's text is made on that thread from what
// its maker holds, so the caller pays only for handing it over. Nothing on the writer's thread logs: the
// outcomes are taken back on the caller's thread. Destruction finishes every queued write first.
class BackgroundFileWriter {
public:
    // How one write ended.
    struct Outcome {
        uint64_t number = 0;  // as Queue returned it
        bool written = false;
        std::string error;  // the Korean reason, when not written
    };

    BackgroundFileWriter() = default;
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;
    ~BackgroundFileWriter();

    // Queues a write of `file` with the text `makeText` returns. `makeText` runs on the writer's thread and
    // must read nothing but what it holds. The write's number: 1, 2, ... in the order of the calls.
    uint64_t Queue(std::filesystem::path file, std::function<std::string()> makeText, unsigned mode = 0644);
    // Returns once every queued write has finished.
    void WaitUntilIdle();
    // A queued write has not finished yet.
    bool Busy() const;
    // The outcomes of the writes finished since the last call, in their order.
    std::vector<Outcome> TakeFinished();

    // Test switch: each write waits this long on the writer's thread before it starts, so a test can act
    // while a write is under way. Zero (the default) for no wait.
    static void DelayWritesForTests(std::chrono::milliseconds delay);

private:
    struct Job {
        uint64_t number;
        std::filesystem::path file;
        std::function<std::string()> makeText;
        unsigned mode;
    };
    void Run();

    mutable std::mutex mutex;
    std::condition_variable jobQueued;    // a job was queued, or the writer is to stop
    std::condition_variable jobFinished;  // a job finished
    std::deque<Job> jobs;
    std::vector<Outcome> finished;
    uint64_t lastQueued = 0;
    uint64_t lastFinished = 0;
    bool stopping = false;
    std::thread thread;
};

}  // namespace engine
