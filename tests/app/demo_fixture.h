#pragma once

#include "app_fixture.h"
#include "sim/processor_simulator.h"

namespace tq370::test {

// The whole program against the simulated processor on a pseudo-terminal, through the
// serial transport and the engine, every protocol wait scaled down.
class DemoEndToEnd : public AppFixture {
protected:
    // Short enough for a quick suite, long enough that a busy machine (a sanitizer run
    // beside other tests) does not take the link down between two replies.
    static constexpr double TIME_SCALE = 0.25;

    void SetUp() override {
        AppFixture::SetUp();
        makeWindow(true, TIME_SCALE);
        ASSERT_TRUE(window->start());
        ASSERT_TRUE(waitUntilShown());
    }
    // Connected, read back, and every report shown.
    bool waitUntilShown() {
        return waitFor([this] {
            return link->running() && !window->engineProgress().isVisible() &&
                   !window->linkHost().changedRegisters().pending();
        });
    }
    ProcessorSimulator& sim() { return *link->simulator(); }
    QString linkCaption() { return window->windowButton(BUTTON_LINK).caption(); }
};

}  // namespace tq370::test
