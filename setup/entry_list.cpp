// The entry list and its list box rows: the row texts and the look-up of an entry by its row.
#include "entry_list.h"

#include "editor_state.h"
#include "entry_rows.h"
#include "instance.h"

#include <win/user.h>

#include <cctype>
#include <cstring>

using namespace orvgs;

namespace orvialst {

namespace {

std::string label(int kind) {
    char text[32] = {};
    if (kind < 0 ||
        win::LoadString(programInstance(), static_cast<win::UINT>(kind), text, sizeof text) <= 0) {
        return {};
    }
    return text;
}

void redrawList() {
    win::SendMessage(editor.listBox, win::WM_SETREDRAW, win::TRUE, 0);
    win::InvalidateRect(editor.listBox, nullptr, win::TRUE);
    win::UpdateWindow(editor.listBox);
}

win::LPARAM textParam(const char* text) {
    return reinterpret_cast<win::LPARAM>(text);
}

// The key a channel or drum row shows: the number at its first digit, of at most three digits.
int rowKey(const char* row) {
    const char* digit = row;
    while (*digit != '\0' && !std::isdigit(static_cast<unsigned char>(*digit)))
        ++digit;
    int key = 0;
    for (int i = 0; i < 3 && std::isdigit(static_cast<unsigned char>(digit[i])); ++i) {
        key = key * 10 + (digit[i] - '0');
    }
    return key;
}

} // namespace

std::string rowText(const SettingEntry* entry) {
    if (entry == nullptr) return {};
    return label(entry->kind) + '\t' + rowSummary(*entry);
}

void insertEntry(SettingEntry* entry) {
    if (entry == nullptr) return;
    entry->next = editor.entryList;
    editor.entryList = entry;
    const std::string row = rowText(entry);
    const win::LRESULT index =
        win::SendMessage(editor.listBox, win::LB_ADDSTRING, 0, textParam(row.c_str()));
    win::SendMessage(editor.listBox, win::LB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
    redrawList();
}

SettingEntry* findEqual(const SettingEntry* entry) {
    if (entry == nullptr) return nullptr;
    for (SettingEntry* e = editor.entryList; e != nullptr; e = e->next) {
        if (equalEntries(*e, *entry)) return e;
    }
    return nullptr;
}

SettingEntry* entryForRow(int index) {
    if (index < 0) return nullptr;
    const win::LRESULT length =
        win::SendMessage(editor.listBox, win::LB_GETTEXTLEN, static_cast<win::WPARAM>(index), 0);
    char row[256] = {};
    // A row this long was not made by rowText, so it shows no entry; the check also keeps the
    // text inside the buffer.
    if (length < 0 || length >= static_cast<win::LRESULT>(sizeof row)) return nullptr;
    if (win::SendMessage(editor.listBox, win::LB_GETTEXT, static_cast<win::WPARAM>(index),
                         textParam(row)) == win::LB_ERR) {
        return nullptr;
    }

    SettingEntry probe;
    for (int kind = kindChannel; kind <= kindChorus; ++kind) {
        const std::string name = label(kind);
        if (!name.empty() && std::strncmp(row, name.c_str(), name.size()) == 0) {
            probe.kind = static_cast<std::int16_t>(kind);
            break;
        }
    }
    if (probe.kind == kindBlank) return nullptr;
    if (probe.kind == kindChannel || probe.kind == kindDrum) {
        probe.values[slot::key] = static_cast<std::int16_t>(rowKey(row));
    }
    return findEqual(&probe);
}

void removeEntry(SettingEntry* entry) {
    if (entry == nullptr) return;
    SettingEntry** link = &editor.entryList;
    while (*link != nullptr && *link != entry)
        link = &(*link)->next;
    if (*link == nullptr) return;
    *link = entry->next;

    const std::string row = rowText(entry);
    const win::LRESULT found = win::SendMessage(
        editor.listBox, win::LB_FINDSTRING, static_cast<win::WPARAM>(-1), textParam(row.c_str()));
    if (found != win::LB_ERR) {
        win::SendMessage(editor.listBox, win::LB_DELETESTRING, static_cast<win::WPARAM>(found), 0);
    }
    const win::LRESULT select = found - 1 < 0 ? 0 : found - 1;
    win::SendMessage(editor.listBox, win::LB_SETCURSEL, static_cast<win::WPARAM>(select), 0);
    delete entry;
}

void clearEntries() {
    SettingEntry* e = editor.entryList;
    while (e != nullptr) {
        SettingEntry* next = e->next;
        delete e;
        e = next;
    }
    editor.entryList = nullptr;
    win::SendMessage(editor.listBox, win::LB_RESETCONTENT, 0, 0);
    redrawList();
    editor.listSaved = 1;
}

} // namespace orvialst
