// The intro screen, the game's home: the title, the pitch, the record, the score of the day and the
// entries to every mode, the settings, the tutorial, the workshop and the library, built from what it
// shows and what its entries do.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QQuickItem;

namespace korvane::screens {

struct IntroView {
    qsizetype items = 0;      // the bank's messages
    std::int64_t trials = 0;  // the trials it counts in all
    QStringList models;       // its models, named in the pitch
    QString bank_name;        // a bank other than the game's: its title, or its file's name
    QString notice;           // what the save could not read, said once
    QString bank_notice;      // a bank that could not be opened, and why, said once
    double best_score = 0.0;
    double daily_score = -1.0;  // today's run of the day, -1 before it is played
    int due = 0;                // items to review today
    int review_daily = 10;      // of which a review takes at most this many
    int run_length = 10;
    QString streak;          // the daily streak, in the intro's capitals
    QString next_step;       // the day's next step
    bool next_done = false;  // nothing left for today
    int first_session = 0;   // rounds of the guided run a newcomer starts with; 0 once it was played
};

struct IntroActions {
    std::function<void()> quick, campaign, review, workshop, codex;
    std::function<void()> daily, settings, tutorial, quit;
    std::function<void()> progress;
    std::function<void()> first;      // the guided run
    std::function<void()> open_bank;  // «Ouvrir une banque…»: the file dialog
};

QQuickItem* intro_screen(const IntroView& v, const IntroActions& a);

}  // namespace korvane::screens
