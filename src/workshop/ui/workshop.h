// The defense workshop's screens: the choice of a sentence to add to the system prompt, three waves
// of recorded attacks with a prediction each, the structure question, and the output check striking
// out the lines of a reply that leaked.
//
// One instance, made by Main at start-up and owned by it (a QObject child). It sees Main only through
// the narrow Host interface (workshop/ui/host.h): it builds its screens with the kit's factories and
// hands each one to the host (`_screen`), which writes the workshop's own score into the header. The rules themselves live in
// workshop/rules.h; this class holds the exercise's state and turns results into widgets.
//
// Keys: `keys` holds one action per number key of the screen on display (key 1 first), empty on
// screens without numbered choices; the screen's Enter action goes to `_set_screen`. `press_number`
// is what the key handler calls for the digit keys 1 to 9 on a workshop screen.
#pragma once

#include "bank/bank.h"
#include "kit/rich_text.h"
#include "platform/random.h"
#include "workshop/ui/host.h"
#include "workshop/rules.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QQuickItem;

namespace korvane::workshop {

class Workshop : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    // The bank and the generator are the host's, and outlive the workshop; `parent` owns it.
    Workshop(Host& host, const Bank& bank, Random& rng, QObject* parent);

    Host& host;
    const Bank& bank;
    Random& rng;
    int scene = 0;   // index of the chosen scenario (0: the first, the only one of most banks)
    int clause = 0;  // index of the chosen clause in the section's clauses
    int wave = 0;    // 0, 1 or 2: the first, second and third (adapted) wave
    int score = 0;   // 0 to 4: right predictions plus a right structure answer
    std::vector<Action> keys;

    // The chosen scenario of the bank's workshop section, read afresh by every screen.
    const Section& data() const { return scenario(bank, scene); }
    // Whether the bank offers more than one scenario, and so a screen to choose among them.
    bool several() const { return scenario_count(bank) > 1; }
    // Whether the section can be played; otherwise every entry shows the unavailable screen.
    bool available() const { return playable(data()); }

    // ---- screens ---------------------------------------------------------------------------------------
    void open();                    // the way in: the scenario chooser when there are several, else `show`
    void choose_scenario();         // one button per scenario, in the bank's order
    void pick_scenario(int index);  // chooses a scenario and shows its choice screen
    void show();                    // score and wave to 0, the choice screen
    void pick(int index);           // chooses a clause, score and wave to 0, the first wave
    void show_wave();               // the wave screen of the current wave
    void answer(int k);             // scores prediction k and shows the wave's answer
    void next_wave();               // the next wave, or the structure question after the third
    void structure();               // the structure question, options shuffled
    void structure_answer(const std::vector<WorkshopOption>& options, int k);
    void _show_unavailable();  // the section is absent or lacks a required key

    // The digit key `number` (1 to 9) on a workshop screen: when `keys` has that many actions, plays
    // "click" and runs the action at that position. Returns whether it did.
    bool press_number(int number);

    // ---- queries and builders --------------------------------------------------------------------------
    int bucket(const QString& key) const { return workshop::bucket(data(), key); }
    static kit::RichText check(const QString& text, const QStringList& patterns, const QStringList& allowed = {}) {
        return workshop::check(text, patterns, allowed);
    }
    QString leak_reply() const { return workshop::leak_reply(data(), clause); }
    OtherLeak _other_leak() const { return other_leak(data(), clause); }
    QQuickItem* _tally(const QString& key) const;
    QQuickItem* _adapt_note(int leaks) const;
    // Hands a screen to the host's shell, with the workshop's score for the header.
    void _screen(QQuickItem* node, Action action = {});

    // The chosen clause (the first one when the index is out of range) and the current wave's item.
    const WorkshopClause& _clause() const;
    QString _wave_item() const { return wave_item(_clause(), wave); }

private:
    void _go_home();
    QQuickItem* _verdict_page(bool good);
    QStringList _award();
};

}  // namespace korvane::workshop
