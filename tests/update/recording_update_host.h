/*
 * A test double for UpdateHost that stores every question, message and progress call from the
 * update thread, and answers every question with the value given to the constructor. Each override
 * and each getter takes the same mutex, so a test thread can inspect the recordings while the
 * update thread is still calling in. Getters return copies, not references into the vectors.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "update/update_host.h"

namespace tq370::test {

// Records every call of the update thread; answers each question with `answer`.
class RecordingUpdateHost : public UpdateHost {
public:
    struct Question {
        std::string caption;
        std::string text;
    };

    // The answer is fixed for the object's lifetime, so a test that needs both yes and no uses two
    // hosts.
    explicit RecordingUpdateHost(bool answer) : answer_(answer) {}

    bool askQuestion(std::string_view caption, std::string_view text) override {
        std::lock_guard lock(mutex_);
        // The caption and text are copied because the string_views may not outlive the call.
        questions_.push_back({std::string(caption), std::string(text)});
        return answer_;
    }
    void tellUser(std::string_view caption, std::string_view text) override {
        std::lock_guard lock(mutex_);
        told_.push_back({std::string(caption), std::string(text)});
    }
    std::vector<Question> told() const {
        std::lock_guard lock(mutex_);
        return told_;
    }
    // Each show overwrites the total and language with the latest values and counts once more, and
    // a hide never resets the count.
    void progressShow(std::uint64_t total, Language language) override {
        std::lock_guard lock(mutex_);
        progressTotal_ = total;
        progressLanguage_ = language;
        visible_ = true;
        ++shows_;
    }
    void progressSet(std::uint64_t value) override {
        std::lock_guard lock(mutex_);
        // Positions pile up across every show and hide, in the order they were set.
        positions_.push_back(value);
    }
    void progressHide() override {
        std::lock_guard lock(mutex_);
        visible_ = false;
    }

    std::vector<Question> questions() const {
        std::lock_guard lock(mutex_);
        return questions_;
    }
    std::vector<std::uint64_t> positions() const {
        std::lock_guard lock(mutex_);
        return positions_;
    }
    std::uint64_t progressTotal() const {
        std::lock_guard lock(mutex_);
        return progressTotal_;
    }
    Language progressLanguage() const {
        std::lock_guard lock(mutex_);
        return progressLanguage_;
    }
    bool progressVisible() const {
        std::lock_guard lock(mutex_);
        return visible_;
    }
    int progressShows() const {
        std::lock_guard lock(mutex_);
        return shows_;
    }

private:
    const bool answer_;
    mutable std::mutex mutex_;  // guards everything below
    std::vector<Question> questions_;
    std::vector<Question> told_;
    std::vector<std::uint64_t> positions_;
    std::uint64_t progressTotal_ = 0;
    Language progressLanguage_ = Language::English;
    bool visible_ = false;
    int shows_ = 0;
};

}  // namespace tq370::test
