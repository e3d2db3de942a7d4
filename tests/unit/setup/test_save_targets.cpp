// Where a save may go: pipes and devices, directories, links in shared folders, locked folders,
// and what a save that is killed part-way leaves behind.
#include "entries.h"
#include "export_files.h"
#include "file_fixture.h"
#include "messages.h"
#include "replacing_file.h"
#include "settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <thread>

using namespace orvgs;
using namespace orvialst;

using namespace win;
namespace fs = std::filesystem;

namespace {

// The eleven bytes of one drum entry whose slots are all unset, saved as "SysEx".
const FileBytes drumSysex{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7};

struct stat statOf(const std::string& p, bool follow = false) {
    struct stat st {};
    EXPECT_EQ(follow ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// A file system mounted nodev (a tmpfs /tmp, as some systems have) makes nodes that cannot be
// opened: the device cases then cannot run there.
bool nodesUsable(const std::string& node) {
    const int fd = ::open(node.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return errno != EACCES;
    ::close(fd);
    return true;
}

class SaveTargets : public FileFixture {
  protected:
    void SetUp() override {
        FileFixture::SetUp();
        insertEntry(newEntry(kindDrum, {{slot::note, 36}}));
        setDestination(toSysexFile);
    }
    WriteResult saveAs(const std::string& name, bool sysex = true) {
        useFile(name);
        return sysex ? writeSysexFile() : writeSettingsFile();
    }
    // The user id of somebody else, for links and files that are not ours.
    static uid_t nobody() {
        const passwd* pw = ::getpwnam("nobody");
        return pw ? pw->pw_uid : 65534;
    }
};

TEST_F(SaveTargets, a_pipe_or_a_device_is_written_into_without_a_question_and_stays_what_it_was) {
    ASSERT_EQ(::mkfifo(path("pipe.syx").c_str(), 0644), 0);
    // The reading end is open first, so the save finds a reader and its bytes wait in the pipe.
    const int reader = ::open(path("pipe.syx").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(saveAs("pipe.syx"), WriteResult::written);
    FileBytes received(64);
    const ssize_t n = ::read(reader, received.data(), received.size());
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    ::close(reader);
    EXPECT_EQ(received, drumSysex);
    EXPECT_TRUE(S_ISFIFO(statOf(path("pipe.syx")).st_mode));

    // A device node of our own (the null device), plain and behind a link; nodes need root.
    if (::mknod(path("null.syx").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device node needs root; the pipe case ran";
    if (!nodesUsable(path("null.syx")))
        GTEST_SKIP() << "the temporary folder allows no devices (nodev); the pipe case ran";
    fs::create_symlink(path("null.syx"), path("link.syx"));
    for (const char* name : {"null.syx", "link.syx"}) {
        EXPECT_EQ(saveAs(name), WriteResult::written) << name;
        EXPECT_TRUE(S_ISCHR(statOf(path("null.syx")).st_mode)) << name;
    }
    EXPECT_TRUE(fs::is_symlink(path("link.syx")));
    EXPECT_TRUE(boxes.shown().empty()) << "nothing is replaced, so nothing is asked";
}

TEST_F(SaveTargets, a_device_that_refuses_the_bytes_fails_the_save) {
    // The full device made in the test's folder, so that a fault never touches the system's.
    if (::mknod(path("voll").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device node needs root";
    if (!nodesUsable(path("voll")))
        GTEST_SKIP() << "the temporary folder allows no devices (nodev)";
    fs::create_symlink(path("voll"), path("voll.syx"));
    EXPECT_EQ(saveAs("voll.syx"), WriteResult::failed);
    EXPECT_TRUE(S_ISCHR(statOf(path("voll")).st_mode));
}

TEST_F(SaveTargets, a_directory_or_another_special_file_is_refused_with_a_message) {
    fs::create_directories(path("ordner.orv"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path("sock.orv").c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    fs::create_symlink(path("ordner.orv"), path("zum-ordner.orv"));
    struct Case {
        const char* name;
        bool sysex;
        const char* text;
    } cases[] = {
        {"ordner.orv", false, "Dies ist ein Verzeichnis und keine Datei!"},
        {"ordner.orv", true, "Dies ist ein Verzeichnis und keine Datei!"},
        {"zum-ordner.orv", false, "Dies ist ein Verzeichnis und keine Datei!"},
        {"sock.orv", false,
         "Dies ist keine gewöhnliche Datei und kann nicht überschrieben werden!"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        boxes.answer(IDOK);
        EXPECT_EQ(saveAs(c.name, c.sysex), WriteResult::declined) << c.name;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown()[0].text, c.text);
        EXPECT_EQ(boxes.shown()[0].caption, "Datei speichern");
        EXPECT_EQ(boxes.shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(fs::is_directory(path("ordner.orv")));
    EXPECT_TRUE(fs::is_empty(path("ordner.orv")));
    EXPECT_TRUE(fs::is_socket(path("sock.orv")));
    ::close(sock);
}

// The kernel's rule for links in sticky folders that everybody may write: a link is followed
// only when it is ours, the folder is not shared that way, or the link's owner owns the folder.
TEST_F(SaveTargets, a_link_of_another_user_in_a_shared_sticky_folder_is_not_followed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
    const uid_t other = nobody();
    writeFile(path("opfer.orv"), FileBytes{'a', 'l', 't'});
    struct Case {
        const char* folder;
        mode_t mode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"geteilt", 01777, 0, other, false},
        {"geteilt-fremd", 01777, other, other, true}, // the link's owner owns the folder
        {"geteilt-eigen", 01777, 0, 0, true},         // our own link
        {"offen", 0777, 0, other, true},              // not sticky
        {"klebrig", 01755, 0, other, true},           // sticky, but only its owner writes
    };
    for (const Case& c : cases) {
        const std::string folder = path(c.folder);
        fs::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, 0), 0);
        fs::create_symlink(path("opfer.orv"), folder + "/out.orv");
        ASSERT_EQ(::lchown((folder + "/out.orv").c_str(), c.linkOwner, 0), 0);
        // A dangling link of the same owner is judged the same way before anything is created.
        fs::create_symlink(path(std::string(c.folder) + "-neu.orv"), folder + "/neu.orv");
        ASSERT_EQ(::lchown((folder + "/neu.orv").c_str(), c.linkOwner, 0), 0);
        writeFile(path("opfer.orv"), FileBytes{'a', 'l', 't'});

        for (const char* name : {"/out.orv", "/neu.orv"}) {
            boxes.clear();
            boxes.answer(c.followed ? IDYES : IDOK);
            std::strcpy(editor.filePath, (folder + name).c_str());
            const WriteResult result = writeSettingsFile();
            ASSERT_EQ(boxes.shown().size(), 1u) << c.folder << name;
            if (c.followed) {
                EXPECT_EQ(result, WriteResult::written) << c.folder << name;
                EXPECT_EQ(boxes.shown()[0].text, fileExistsText(folder + name));
            } else {
                EXPECT_EQ(result, WriteResult::declined) << c.folder << name;
                EXPECT_EQ(boxes.shown()[0].text, textUnsafeLink);
                EXPECT_EQ(boxes.shown()[0].caption, "Datei speichern");
            }
            EXPECT_TRUE(fs::is_symlink(folder + name)) << "the link itself stays";
        }
        EXPECT_EQ(readFile(path("opfer.orv")).size(), c.followed ? 38u : 3u) << c.folder;
        EXPECT_EQ(fs::exists(path(std::string(c.folder) + "-neu.orv")), c.followed) << c.folder;
    }
}

TEST_F(SaveTargets, a_link_that_points_nowhere_is_asked_about_and_then_creates_its_file) {
    fs::create_symlink(path("ziel.orv"), path("link.orv"));
    boxes.answer(IDNO);
    EXPECT_EQ(saveAs("link.orv", false), WriteResult::declined);
    EXPECT_FALSE(fs::exists(path("ziel.orv")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, fileExistsText(path("link.orv")));

    boxes.answer(IDYES);
    EXPECT_EQ(saveAs("link.orv", false), WriteResult::written);
    EXPECT_TRUE(fs::is_symlink(path("link.orv")));
    EXPECT_EQ(readFile(path("ziel.orv")).size(), 38u);
}

std::string procText(pid_t pid, const char* what) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + what);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for a child of a save. One that has not ended after half a minute is described, where
// it waits, before the wait goes on: a save that never ends is then found by its place.
int waitForSave(pid_t child) {
    using namespace std::chrono_literals;
    int status = 0;
    const auto began = std::chrono::steady_clock::now();
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - began > 30s) {
            std::cerr << "the save's process " << child << " has not ended after 30 s; it waits in "
                      << procText(child, "wchan") << ", system call " << procText(child, "syscall")
                      << "\n"
                      << procText(child, "stack") << std::endl;
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    return status;
}

// Runs save() in a child process as somebody else, so folder permissions count even for root;
// the child's exit code is the WriteResult. Whatever happens in the save, the child ends there
// and never goes on with the parent's tests.
int saveAsOtherUser(const std::function<WriteResult()>& save, uid_t uid) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(uid) != 0)) ::_exit(100);
        try {
            ::_exit(static_cast<int>(save().code));
        } catch (...) {
            ::_exit(101);
        }
    }
    const int status = waitForSave(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveTargets, a_writable_file_in_a_locked_folder_is_written_in_place_and_only_there) {
    // As root the child becomes nobody and the folder is root's; otherwise the folder is ours
    // without write permission.
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? nobody() : ::geteuid();
    const std::string locked = path("gesperrt");
    fs::create_directories(locked);
    writeFile(locked + "/lied.orv", FileBytes{'a', 'l', 't'});
    writeFile(locked + "/fremd.orv", FileBytes{'a', 'l', 't'});
    ASSERT_EQ(::chown((locked + "/lied.orv").c_str(), user, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod((locked + "/fremd.orv").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const ino_t before = statOf(locked + "/lied.orv").st_ino;
    const auto save = [&](const std::string& name) {
        return [this, name] {
            std::strcpy(editor.filePath, name.c_str());
            boxes.answer(IDYES);
            return writeSettingsFile();
        };
    };

    EXPECT_EQ(saveAsOtherUser(save(locked + "/lied.orv"), user),
              static_cast<int>(WriteResult::written));
    EXPECT_EQ(readFile(locked + "/lied.orv").size(), 38u);
    EXPECT_EQ(statOf(locked + "/lied.orv").st_ino, before) << "written in place";
    EXPECT_EQ(saveAsOtherUser(save(locked + "/fremd.orv"), user),
              static_cast<int>(WriteResult::failed));
    EXPECT_EQ(readFile(locked + "/fremd.orv"), (FileBytes{'a', 'l', 't'}));
    EXPECT_EQ(saveAsOtherUser(save(locked + "/neu.orv"), user),
              static_cast<int>(WriteResult::failed));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(locked))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"fremd.orv", "lied.orv"}));
    ::chmod(locked.c_str(), 0755);

    // In a folder that may be written the file is replaced as a whole, as before.
    writeFile(path("frei.orv"), FileBytes{'a', 'l', 't'});
    const ino_t freeBefore = statOf(path("frei.orv")).st_ino;
    boxes.answer(IDYES);
    EXPECT_EQ(saveAs("frei.orv", false), WriteResult::written);
    EXPECT_NE(statOf(path("frei.orv")).st_ino, freeBefore);
}

TEST_F(SaveTargets, a_save_killed_part_way_leaves_the_old_file_and_nothing_else) {
    const FileBytes old{'K', 'X', 0, 0};
    for (const char* name : {"alt.orv", "neu.orv"}) {
        if (std::string(name) == "alt.orv") writeFile(path(name), old);
        useFile(name);
        const pid_t child = ::fork();
        if (child == 0) {
            ReplacingFile out(editor.filePath);
            if (!out.open()) ::_exit(1);
            std::fwrite("KX\1\0", 1, 4, out.file());
            std::fflush(out.file());
            ::raise(SIGKILL);
            ::_exit(2);
        }
        const int status = waitForSave(child);
        ASSERT_TRUE(WIFSIGNALED(status)) << name << ": the child did not get as far as writing";
    }
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"alt.orv"});
    EXPECT_EQ(readFile(path("alt.orv")), old);
}

TEST_F(SaveTargets, a_later_save_removes_what_a_killed_save_left_of_ours_and_nothing_else) {
    // A save killed between giving its new file a name and renaming it over the target leaves
    // that name behind, hidden beside the target. Made here as such a save leaves it, an hour ago.
    writeFile(path("alt.orv"), FileBytes{'K', 'X', 0, 0});
    const auto leave = [&](const std::string& name, bool old = true) {
        writeFile(path(name), FileBytes{'K', 'X'});
        const timespec hourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {hourAgo, hourAgo};
        if (old) {
            ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0) << name;
        }
    };
    for (const char* name : {".alt.orv.orvial-123456789.tmp", ".alt.orv.orvial-7.tmp"})
        leave(name);
    // Not such a leftover: other targets' and other patterns' names, a file written since this run
    // began (another save going on), one with a second name, a link, another user's file.
    std::vector<std::string> kept{".neu.orv.orvial-5.tmp", ".alt.orv.orvial-5a.tmp",
                                  ".alt.orv.orvial-.tmp", "alt.orv.orvial-5.tmp",
                                  ".alt.orv.orvial-5.tmp~"};
    for (const std::string& name : kept)
        leave(name);
    leave(".alt.orv.orvial-9.tmp", false);
    leave(".alt.orv.orvial-8.tmp");
    ASSERT_EQ(::link(path(".alt.orv.orvial-8.tmp").c_str(), path("zweiter-name").c_str()), 0);
    ASSERT_EQ(::symlink("alt.orv", path(".alt.orv.orvial-6.tmp").c_str()), 0);
    kept.insert(kept.end(), {".alt.orv.orvial-9.tmp", ".alt.orv.orvial-8.tmp", "zweiter-name",
                             ".alt.orv.orvial-6.tmp"});
    if (::geteuid() == 0) {
        leave(".alt.orv.orvial-10.tmp");
        ASSERT_EQ(::chown(path(".alt.orv.orvial-10.tmp").c_str(), nobody(), nobody()), 0);
        kept.push_back(".alt.orv.orvial-10.tmp");
    }

    boxes.answer(IDYES); // the old file is replaced
    EXPECT_EQ(saveAs("alt.orv"), WriteResult::written);
    EXPECT_EQ(readFile(path("alt.orv")), drumSysex);
    kept.push_back("alt.orv");
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> found = filesInFolder();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, kept);
}

} // namespace
