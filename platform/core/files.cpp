#include "win/files.h"
#include "core/config.h"
#include "core/text_fold.h"

#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

namespace win {
namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without case, or name itself when none does.
std::string matchCase(const std::string& dir, const std::string& name) {
    if (exists(dir + "/" + name)) return name;
    DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return name;
    std::string found = name;
    const std::string want = detail::foldCase(name);
    while (dirent* e = ::readdir(d)) {
        if (detail::foldCase(e->d_name) == want) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string hostPath(const char* name) {
    std::string in = name ? name : "";
    std::string root;
    if (in.size() >= 2 && std::isalpha(static_cast<unsigned char>(in[0])) && in[1] == ':') {
        const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(in[0])));
        root = drive == 'c' ? "" : detail::configString("drives", std::string(1, drive), "");
        if (drive != 'c' && root.empty()) root = std::string("/") + drive; // an unmapped drive
        in = in.substr(2);
        if (!root.empty() && root.back() == '/') root.pop_back();
        if (in.empty() || (in[0] != '\\' && in[0] != '/')) in = "/" + in;
    }
    for (char& c : in)
        if (c == '\\') c = '/';
    const std::string whole = root + in;
    if (whole.empty() || exists(whole)) return whole;

    // Resolve component by component, so "C:\HOME\ANNA\LIED.ORV" finds /home/anna/lied.orv.
    std::string out = root;
    std::size_t pos = 0;
    if (!in.empty() && in[0] != '/') out = ".";
    while (pos <= in.size()) {
        const std::size_t slash = in.find('/', pos);
        const std::string part =
            in.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty()) out += "/" + matchCase(out, part);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    if (out.rfind("./", 0) == 0) out = out.substr(2);
    return out;
}

std::FILE* dosOpen(const char* name, const char* mode) {
    const std::string path = hostPath(name);
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}

bool dosExists(const char* name) {
    const std::string path = hostPath(name);
    return !path.empty() && exists(path);
}

} // namespace win
