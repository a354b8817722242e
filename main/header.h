// The header's texts, as a pure function of the run state: the round counter, the score box, the
// streak and the hint line, and the progress bar's value; and the line that tells the player that the
// save cannot be written.
#pragma once

#include <QString>

namespace korvane {

struct HeaderState {
    bool in_round = false;
    bool answered = false;
    int round_index = 0;
    int rounds = 0;    // the number of rounds of the run
    QString bot_name;  // only read in a round
    double score = 0.0;
    int streak = 0;
    bool muted = false;
    bool reduce_motion = false;
    bool sound_out = true;  // a sound device was opened: without one the hint says so rather than ON
};

struct HeaderTexts {
    QString round;   // "MANCHE 03/10  //  NAME" in a round, else ""
    QString score;   // "SCORE 050": the score × 100 on at least three digits
    QString streak;  // "SÉRIE x2" from a streak of 2, else ""
    QString hint;    // "SYS//NAME.EXE  [ÉCHAP] PAUSE  [M] SON:ON  [R] ANIM:ON"
    int progress = 0;
};

HeaderTexts header_texts(const HeaderState& s);
// The score as the header shows it, "SCORE 050", which the pause shows too.
QString score_text(double score);

// The save's writes as the player and the error output learn of them. Every write is of the whole
// record held in memory, so a failed one loses nothing that a later one cannot write: the game keeps
// playing. The error output hears once when a streak of failures begins and once when it ends; the
// header line stays for as long as the streak lasts.
class SaveWriteWatch {
public:
    // The outcome of one write of `path` (`why`: the reason of a failure). Returns the message for the
    // error output, or an empty text when there is nothing new to tell.
    QString note(bool ok, const QString& path, const QString& why);
    bool failing() const { return failing_; }
    // The header's line: empty while writes succeed.
    QString alert() const;

private:
    bool failing_ = false;
};

}  // namespace korvane
