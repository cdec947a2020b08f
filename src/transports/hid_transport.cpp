/*
 * Connects to the processor over HID. connect hands this object to connectByProbe as both the
 * transport and the probed device, and connectByProbe calls prepareRound and openDevice.
 * prepareRound takes the channel lock file and keeps it. openDevice opens the device and starts a
 * reader thread that rebuilds frames from reports and passes them to the parser. send splits a
 * frame into reports under writeMutex_. Both openDevice and close stop and join the reader under
 * lifecycleMutex_ before they touch the device.
 */
#include "transports/hid_transport.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "base/stoppable_sleep.h"
#include "link/link_host.h"
#include "link/reply_wait.h"
#include "text/format_text.h"
#include "text/language.h"
#include "text/program_texts.h"
#include "transports/usb_envelope.h"
#include "transports/usb_frame_assembler.h"

namespace tq370 {
namespace {

// Waits are given in the link clock's milliseconds and turned into real time by clock.toReal.
constexpr int BLOCKED_PAUSE_MS = 2000;
constexpr int WRITE_LIMIT_MS = 100;
// A stop request is noticed only between reads, so stopping the reader can take up to one read
// wait.
constexpr int READ_LIMIT_MS = 500;

// Rounds down to whole milliseconds but never below 1: if toReal(500) comes to 0.4 ms,
// duration_cast gives 0 and the result is 1 ms.
std::chrono::milliseconds realMsAtLeastOne(const Clock& clock, double ms) {
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::duration_cast<std::chrono::milliseconds>(clock.toReal(ms)));
}

}  // namespace

// The lock name comes from the two identifiers, so transports for different identifiers use
// different lock files.
HidTransport::HidTransport(LinkContext& link, std::unique_ptr<HidDevice> device,
                           std::filesystem::path lockFolder, std::uint16_t vendorId,
                           std::uint16_t productId)
    : link_(link),
      device_(std::move(device)),
      lockFolder_(std::move(lockFolder)),
      vendorId_(vendorId),
      productId_(productId),
      lockName_(usbChannelLockName(vendorId, productId)),
      parser_(link) {}

// close joins the reader thread and closes the device while the members the reader uses still
// exist.
HidTransport::~HidTransport() {
    close();
}

bool HidTransport::connect(LinkHost& host, std::stop_token stop) {
    return connectByProbe(link_, *this, *this, host, stop, CONNECT_PROBE_WAIT_MS);
}

bool HidTransport::prepareRound(LinkHost& host, const std::stop_token& stop) {
    // Once the lock is held, later rounds skip this loop. A lock that could not be used leaves
    // channelLock_ empty, so the next round tries again.
    while (!channelLock_ && !stop.stop_requested()) {
        LockFile::Attempt attempt = LockFile::tryLock(lockFolder_, lockName_);
        if (attempt.status == LockFile::Status::Acquired) {
            channelLock_ = std::move(attempt.lock);
            break;
        }
        // This message is shown once. The loop still ends on every round, so the device is opened
        // without the lock.
        if (attempt.status == LockFile::Status::Failed ||
            attempt.status == LockFile::Status::NotAFile) {
            // No lock to use: the lock only keeps a second program off the device, which is
            // no reason to keep this one off it too. Said once, naming the path.
            if (!lockUnusableTold_) {
                lockUnusableTold_ = true;
                const std::string path = (lockFolder_ / lockName_).string();
                const std::string why = attempt.status == LockFile::Status::NotAFile
                                            ? "it is not a regular file"
                                            : attempt.error.message();
                host.messageBox(
                    {formatText(TEXT_CHANNEL_LOCK_UNUSABLE.text, path.c_str(), why.c_str()),
                     {},
                     MessageButtons::Ok,
                     languageId(TEXT_CHANNEL_LOCK_UNUSABLE.language),
                     MessageTopic::Notice},
                    stop);
            }
            break;
        }
        // Any other status is treated as the channel being held elsewhere. The message names the
        // lock and comes again on each try.
        host.messageBox({lockName_ + std::string(TEXT_CHANNEL_BLOCKED_SUFFIX.text),
                         {},
                         MessageButtons::Ok,
                         languageId(TEXT_CHANNEL_BLOCKED_SUFFIX.language),
                         MessageTopic::ChannelBlocked},
                        stop);
        sleepUnlessStopped(link_.clock, stop, BLOCKED_PAUSE_MS);
    }
    // The result is false only when stopped, whether or not the lock was taken.
    return !stop.stop_requested();
}

HidTransport::Opened HidTransport::openDevice(LinkHost& host, const std::stop_token& stop) {
    HidDevice::OpenResult result;
    {
        std::lock_guard lifecycle(lifecycleMutex_);
        if (stop.stop_requested()) return Opened::Stopped;
        // A reader left from an earlier open would otherwise read from the device while it is
        // reopened.
        stopReader();
        {
            // The device closes an earlier open itself, so retries never pile up handles.
            std::lock_guard write(writeMutex_);
            // Holding writeMutex_ lets a send in progress finish before the handle changes.
            result = device_->open(vendorId_, productId_);
        }
        if (result == HidDevice::OpenResult::Opened) {
            // Resetting this means a permission failure after a later successful open is reported
            // again.
            permissionTold_ = false;
            // The flag is set before the thread starts, so isConnected is true at once. The reader
            // clears it when it ends.
            readerRunning_.store(true, std::memory_order_release);
            reader_ = std::jthread([this](std::stop_token readerStop) { reader(readerStop); });
            return Opened::Yes;
        }
    }
    // The message is shown after lifecycleMutex_ is released, so close is not held up while it is
    // open.
    if (result == HidDevice::OpenResult::NoPermission && !permissionTold_) {
        // Said once until the device opens: the search goes on quietly meanwhile.
        permissionTold_ = true;
        host.messageBox(
            {formatText(TEXT_USB_NO_PERMISSION.text, unsigned{vendorId_}, unsigned{productId_}),
             {},
             MessageButtons::Ok,
             languageId(TEXT_USB_NO_PERMISSION.language),
             MessageTopic::NoPermission},
            stop);
    }
    // Other open failures also give No, without a message.
    return Opened::No;
}

void HidTransport::close() {
    std::lock_guard lifecycle(lifecycleMutex_);
    // The reader is joined before the device closes, so it never reads from a closed handle.
    stopReader();
    {
        std::lock_guard write(writeMutex_);
        device_->close();
    }
    // A waiting sender wakes at once instead of at its time-out.
    link_.releaseIfAwaited();
}

void HidTransport::stopReader() {
    if (reader_.joinable()) {
        reader_.request_stop();
        reader_.join();
    }
    // The flag is cleared even when no thread was running.
    readerRunning_.store(false, std::memory_order_release);
}

void HidTransport::send(std::span<const std::uint8_t> frame) {
    std::lock_guard write(writeMutex_);
    // While the device is closed, the frame is dropped without a word.
    if (!device_->isOpen()) return;
    for (const HidReport& report : usbReportsForFrame(frame)) {
        // Each report is timed on its own against the limit.
        auto started = std::chrono::steady_clock::now();
        bool written = device_->write(report);
        // A write that took longer than its completion limit counts as failed, and the rest
        // of the frame is not sent: the missing reply handles the loss.
        if (!written ||
            std::chrono::steady_clock::now() - started > link_.clock.toReal(WRITE_LIMIT_MS)) {
            return;
        }
    }
}

void HidTransport::reader(std::stop_token stop) {
    // The assembler is local, so a partly built frame is lost when the thread ends or the device
    // is reopened.
    UsbFrameAssembler assembler;
    HidReportData data{};
    const auto limit = realMsAtLeastOne(link_.clock, READ_LIMIT_MS);
    while (!stop.stop_requested()) {
        HidDevice::ReadResult result = device_->read(data, limit);
        // Gone ends the thread. A time-out only goes round again to check the stop request.
        if (result == HidDevice::ReadResult::Gone) break;
        if (result == HidDevice::ReadResult::TimedOut) continue;
        // addReport gives a frame only once its last report has arrived.
        if (auto frame = assembler.addReport(data)) parser_.input(*frame);
    }
    // Whatever ended the loop, the link is marked down.
    link_.linkUp.store(false, std::memory_order_relaxed);
    readerRunning_.store(false, std::memory_order_release);
}

}  // namespace tq370
