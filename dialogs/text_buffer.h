// A caller's text buffer and the bytes it holds: every write is cut to fit, never past its end
// and never leaving half a letter.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kxdialog {

class TextBuffer {
  public:
    TextBuffer(char* data, std::size_t size) : data_(data), size_(size) {}

    void set(std::string_view text) {
        std::size_t n = std::min(text.size(), size_ - 1);
        while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        std::memmove(data_, text.data(), n);
        data_[n] = '\0';
    }
    void append(std::string_view text) { set(str() + std::string(text)); }
    std::string str() const { return data_; }
    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return data_[0] == '\0'; }
    bool has(const char* any) const { return std::strpbrk(data_, any) != nullptr; }

  private:
    char* data_;
    std::size_t size_;
};

// A text read from a control, cut to at most max bytes; a letter cut in half is dropped.
inline std::string wholeLetters(std::string text, std::size_t max) {
    if (text.size() > max) text.resize(max);
    std::size_t n = text.size();
    std::size_t start = n;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0 && start <= n) {
        const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (lead >= 0xC0 && n - (start - 1) < need) text.resize(start - 1);
    }
    return text;
}

} // namespace kxdialog
