// Dialog 102 "Stimmenverteilung": per part of the card the channel it receives on, and for all
// parts together the voices kept for each. Row i edits slot i, which is part address i: row 0
// is part 10. Each slot packs the channel (high byte) and the reserve (low byte).
#include "param_dialog.h"
#include "param_dialog_kind.h"

#include "message_table.h"
#include "parts.h"
#include "setting_entry.h"

#include <win/user.h>

using namespace orvgs;

namespace orvialst {

using namespace win;

namespace {

constexpr int rows = partCount;
constexpr int reserveBox = idReserveBox;

constexpr int channelEdit(int row) {
    return editOf(row);
}
constexpr int voicesEdit(int row) {
    return voicesEditOf(row);
}
constexpr int rowBox(int row) {
    return checkOf(row);
}

// Every part shows the channel it receives on after a reset; the default reserve adds up to 24.
constexpr int defaultVoices(int row) {
    return row == 1 ? 6 : row <= 9 ? 2 : 0;
}

void fillDefaults(ParamDialog& d) {
    for (int row = 0; row < rows; ++row) {
        d.setField(channelEdit(row), channelOfPart(row));
        d.setField(voicesEdit(row), defaultVoices(row));
    }
}

void show(ParamDialog& d, const std::int16_t* values) {
    if (values[slot::firstPart] != notSet &&
        voiceReserve(values[slot::firstPart]) != noReservation) {
        for (int row = 0; row < rows; ++row)
            d.setField(voicesEdit(row), voiceReserve(values[row]));
        CheckDlgButton(d.hDlg, reserveBox, 1);
    }
    for (int row = 0; row < rows; ++row) {
        if (values[row] == notSet) continue;
        const int rx = rxChannel(values[row]);
        if (rx == rxNoAssignment) continue;
        d.setField(channelEdit(row), rx == rxNone ? 0 : rx);
        CheckDlgButton(d.hDlg, rowBox(row), 1);
    }
}

int collect(ParamDialog& d, std::int16_t* values) {
    const bool reserve = IsDlgButtonChecked(d.hDlg, reserveBox) != 0;
    int voices[rows] = {};
    if (reserve) {
        int total = 0;
        for (int row = 0; row < rows; ++row) {
            const std::optional<int> n = d.checkField(voicesEdit(row));
            if (!n) return collectRefused;
            voices[row] = *n;
            total += *n;
        }
        if (total > voiceTotal) return collectTooManyVoices;
    }
    int channels[rows] = {};
    bool assigned[rows] = {};
    for (int row = 0; row < rows; ++row) {
        if (!IsDlgButtonChecked(d.hDlg, rowBox(row))) continue;
        const std::optional<int> n = d.checkField(channelEdit(row));
        if (!n) return collectRefused;
        assigned[row] = true;
        channels[row] = *n == 0 ? rxNone : *n;
    }
    for (int row = 0; row < rows; ++row) {
        if (!assigned[row] && !reserve) continue; // stays notSet
        values[row] = assignWord(assigned[row] ? channels[row] : rxNoAssignment,
                                 reserve ? voices[row] : noReservation);
    }
    return collectDone;
}

// Typing into a row's channel ticks the row; into any voice field, the reserve box. Rows 0..14
// are ticked by the shared field rule, which stops before the key field's number.
void control(ParamDialog& d, int id, UINT code) {
    if (code != EN_UPDATE) return;
    if (id == channelEdit(rows - 1)) CheckDlgButton(d.hDlg, rowBox(rows - 1), 1);
    if (id >= voicesEdit(0) && id <= voicesEdit(rows - 1)) CheckDlgButton(d.hDlg, reserveBox, 1);
}

} // namespace

const ParamDialogKind assignDialog{
    kindAssign, 0, fillDefaults, show, collect, control, nullptr,
};

} // namespace orvialst
