// orvtool receive: records what arrives on an input device into a file (or standard output),
// through the library's input side and the editor's replacing writer, until the time is up or
// Ctrl+C.
#include "boxes.h"
#include "commands.h"
#include "devices.h"
#include "file_texts.h"
#include "help_texts.h"
#include "midi_bytes.h"
#include "options.h"
#include "program_state.h"
#include "replacing_file.h"
#include "texts.h"

#include <kxmidi/midi_input.h>
#include <kxmidi/midi_setup.h>
#include <win/mmsystem.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace orvgs;

namespace orvtool {

namespace {

// Bytes waiting for the file are written at the latest at this size, even while messages keep
// coming without a pause.
constexpr std::size_t blockBytes = 1 << 20;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Where the messages go: whole messages are gathered and written as one block whenever the
// device has nothing more waiting, so a kill between two blocks still leaves whole messages.
class Recording {
  public:
    explicit Recording(const std::string& path) : path_(path) {}

    // Looks at the name; false after telling why it is not written (nothing is opened yet).
    bool check() {
        if (path_ == "-") return true;
        file_ = std::make_unique<ReplacingFile>(path_.c_str());
        if (file_->refused()) {
            tellBox(file_->refusal().c_str(), captionSave);
            return false;
        }
        if (!program.options.answers.overwrite && file_->replaces()) {
            usageError(textOutputKept);
            return false;
        }
        return true;
    }
    bool open() {
        if (!file_) return true;
        if (!file_->open()) {
            usageError(textFileNotWritten(path_));
            return false;
        }
        // Each block is one write of its own.
        std::setvbuf(file_->file(), nullptr, _IONBF, 0);
        return true;
    }
    bool lines() const { return file_ != nullptr; }

    void add(const MidiMessage& message) {
        pending_.insert(pending_.end(), message.begin(), message.end());
        if (lines()) printed_ += hexLine(message) + "\n";
    }
    bool full() const { return pending_.size() >= blockBytes; }
    // False once a write failed; what was gathered is then lost with the new file.
    bool flush() {
        if (!printed_.empty()) {
            std::fputs(printed_.c_str(), stdout);
            std::fflush(stdout);
            printed_.clear();
        }
        if (pending_.empty()) return ok_;
        if (ok_)
            ok_ = file_ ? std::fwrite(pending_.data(), 1, pending_.size(), file_->file()) ==
                              pending_.size()
                        : writeAll(STDOUT_FILENO, pending_.data(), pending_.size());
        pending_.clear();
        if (!ok_) usageError(textFileNotWritten(path_));
        return ok_;
    }
    // Puts what was written in the place of the file; false (and the old file kept) on failure.
    bool commit() {
        if (!flush()) return false;
        if (!file_) return true;
        if (file_->commit()) return true;
        usageError(textFileNotWritten(path_));
        return false;
    }

  private:
    std::string path_;
    std::unique_ptr<ReplacingFile> file_; // none for standard output
    std::vector<std::uint8_t> pending_;
    std::string printed_;
    bool ok_ = true;
};

void tellDropped(win::HMIDIIN in) {
    win::DWORD size = 0;
    while (win::midiInGetDropped(in, &size) == win::MMSYSERR_NOERROR && size != 0)
        std::fprintf(stderr, textSysexDropped, static_cast<unsigned long>(size),
                     static_cast<unsigned long>(win::MIDI_MAXINPUTMESSAGE));
}

} // namespace

int receiveCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--device", "--timeout", "--all", "--force"}, &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpReceive, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError(textCommandTakes("receive", takesOutput));
        return exitUsage;
    }
    const std::string& path = o.files[0];
    Recording recording(path);
    if (!recording.check()) return exitFailed;
    win::UINT deviceId = 0;
    if (!o.device.empty()) {
        if (int rc = findDevice(o.device, true, &deviceId)) return rc;
    } else if (win::midiInGetNumDevs() == 0) {
        usageError(textNoInputToRecord);
        return exitFailed;
    }

    win::HMIDIIN in = 0;
    win::HMIDIOUT noOutput = 0;
    midiSetup_tag setup{};
    setup.phIn = &in;
    setup.phOut = &noOutput;
    setup.inDevice = deviceId;
    setup.flags = MSF_USEID | MSF_INONLY;
    midiSetup(0, &setup);
    if (!in) {
        usageError(textInputNotOpened);
        return exitFailed;
    }
    if (!recording.open()) {
        setup.flags = MSF_CLOSE | MSF_INONLY;
        midiSetup(0, &setup);
        return exitFailed;
    }

    // Ctrl+C only ends the loop, so the messages so far are written whole and the file committed.
    struct sigaction stop {};
    stop.sa_handler = requestStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

    char name[256] = {};
    win::midiInGetPortName(setup.inDevice, name, sizeof name);
    std::fprintf(stderr, textReceiving, setup.inDevice, name);
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(o.timeout);
    std::vector<signed char> buffer(4096);
    int recorded = 0;
    bool failed = false;
    bool written = true;
    while (!stopRequested && (o.timeout < 0 || std::chrono::steady_clock::now() - start < limit)) {
        win::DWORD n = 0;
        if (midiReceiveMessage(0, in, buffer.data(), static_cast<win::DWORD>(buffer.size()), &n) !=
            win::MMSYSERR_NOERROR) {
            failed = true; // the library told the device error; what came before is kept
            break;
        }
        if (n > buffer.size()) {
            buffer.resize(n);
            continue;
        }
        if (n == 0) {
            tellDropped(in);
            if (!recording.flush()) {
                written = false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const MidiMessage message(buffer.begin(), buffer.begin() + n);
        if (!o.all && message[0] != 0xF0) continue;
        recording.add(message);
        ++recorded;
        if (recording.full() && !recording.flush()) {
            written = false;
            break;
        }
    }
    tellDropped(in);
    // A device lost before anything came has given nothing to replace the old file with.
    const bool keepOld = failed && recorded == 0;
    if (written && !keepOld && !recording.commit()) written = false;
    setup.flags = MSF_CLOSE | MSF_INONLY;
    midiSetup(0, &setup);
    if (written) std::fprintf(stderr, textRecorded, recorded, wordMessages(recorded));
    return failed || !written ? exitFailed : exitOk;
}

} // namespace orvtool
