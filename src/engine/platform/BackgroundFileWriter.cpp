// Whole-file writes done one after another on a thread of their own, so a frame never waits for the disk.
#include "engine/platform/BackgroundFileWriter.h"

#include <atomic>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {
std::atomic<int64_t> testDelayMilliseconds = 0;
}  // namespace

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    jobQueued.notify_all();
    if (thread.joinable()) thread.join();
}

void BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds delay) {
    testDelayMilliseconds = delay.count();
}

uint64_t BackgroundFileWriter::Queue(std::filesystem::path file, std::function<std::string()> makeText,
                                     unsigned mode) {
    uint64_t number = 0;
    {
        std::lock_guard lock(mutex);
        number = ++lastQueued;
        jobs.push_back(Job{number, std::move(file), std::move(makeText), mode});
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    jobQueued.notify_one();
    return number;
}

void BackgroundFileWriter::WaitUntilIdle() {
    std::unique_lock lock(mutex);
    jobFinished.wait(lock, [this] { return lastFinished == lastQueued; });
}

bool BackgroundFileWriter::Busy() const {
    std::lock_guard lock(mutex);
    return lastFinished != lastQueued;
}

std::vector<BackgroundFileWriter::Outcome> BackgroundFileWriter::TakeFinished() {
    std::lock_guard lock(mutex);
    return std::exchange(finished, {});
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        // Every queued job is written, also when the writer is told to stop: a queued save is never dropped.
        jobQueued.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();

        if (const int64_t delay = testDelayMilliseconds; delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        Outcome outcome;
        outcome.number = job.number;
        try {
            outcome.written = WriteFileAtomic(job.file, job.makeText(), job.mode, &outcome.error);
        } catch (const std::exception& error) {
            outcome.error = fmt::format("저장할 내용을 만들지 못했습니다: {} ({})", job.file.string(), error.what());
        }
        job.makeText = nullptr;  // what it held goes here, not under the lock

        lock.lock();
        finished.push_back(std::move(outcome));
        lastFinished = job.number;
        jobFinished.notify_all();
    }
}

}  // namespace engine
