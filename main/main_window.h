// Main: the root item of the window and the controller of the whole game.
//
// It owns every component for the life of the program (the bank, the save, the sounds, the backdrop),
// builds the shell that stays on screen (header, progress bar, content area, flash overlay), plays the
// run through its `Session` (game/session.h), and shows exactly one screen at a time
// through `_set_screen`. Each `_show_*` function (and `_start_round`) gathers a screen's view and actions
// and hands them to that screen's builder in main/screens/; nothing binds widgets to fields, and the
// header changes only when `_update_header` runs.
//
// Children are drawn in the order in which they are attached: the backdrop, the shell, the flash
// overlay, then bursts (and overlays) attached later.
#pragma once

#include "bank/bank.h"
#include "bank/round.h"
#include "game/judge.h"
#include "game/progress.h"
#include "game/question.h"
#include "game/run_end.h"
#include "game/session.h"
#include "kit/palette.h"
#include "main/header.h"
#include "main/screens/library_screen.h"
#include "main/screens/settings_panel.h"
#include "platform/ui/pad_input.h"
#include "platform/random.h"
#include "save_data/bank_record.h"
#include "save_data/save_data.h"
#include "workshop/ui/host.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace korvane {

class Audio;
class Background;
namespace workshop {
class Workshop;
}

// The screens Main shows one at a time in its content area.
enum class Screen { None, Intro, Campaign, Codex, Tutorial, Settings, Round, Reveal, End, Workshop, Progress, Family };
// The screen's name in messages and test reports ("intro", "round"…).
QString screen_key(Screen screen);

class Main : public QQuickItem, public workshop::Host {
    Q_OBJECT
    Q_PROPERTY(bool muted READ muted WRITE set_muted)
    Q_PROPERTY(bool reduce_motion READ reduce_motion WRITE set_reduce_motion)

public:
    using Action = std::function<void()>;

    static constexpr int RUN_LENGTH = Session::RUN_LENGTH;

    explicit Main(QQuickItem* parent = nullptr);
    ~Main() override;

    // Start-up, in order: the bank from `bank_path`, the save path from the arguments and the bank's
    // identifier, the save with the shared settings, the kit, the sounds, the motion setting, the
    // backdrop, the returning-player flag and the shell.
    // False when the bank was refused: its message is logged and nothing else was made or read.
    //
    // The game's window passes FirstScreenFirst: the intro reaches the screen before the backdrop is
    // painted, the sound device opened and the joypad looked for, which follow right after that frame.
    enum class StartUp { AllAtOnce, FirstScreenFirst };
    bool start_up(const QStringList& args, const QString& bank_path, StartUp how = StartUp::AllAtOnce);
    // The same with the bank at `bank_path` read ahead (`read_bank_ahead`), taken in the same place of
    // the order.
    struct BankRead {
        Bank bank;
        bool accepted = false;
    };
    bool start_up(const QStringList& args, const QString& bank_path, std::future<BankRead> bank_read, StartUp how);
    // Reads a bank on a worker thread: the game starts it while Qt makes its fonts, engine and window,
    // which the bank needs none of.
    static std::future<BankRead> read_bank_ahead(const QString& bank_path);

    // Mirrors of two settings, forwarded to the components when assigned.
    bool muted() const { return muted_; }
    void set_muted(bool on);
    bool reduce_motion() const { return reduce_motion_; }
    void set_reduce_motion(bool on);

    // ---- components ------------------------------------------------------------------------------------
    Random rng;  // the shared generator of the game's logic
    Bank bank;
    std::unique_ptr<SaveData> save;  // made once the bank is accepted
    QString save_path;
    SavePaths save_paths;              // where this session keeps its records and the shared settings
    SettingsFile settings_file;        // the settings every bank shares, written with each write of the save
    bool settings_write_said = false;  // a failed write of the settings file is logged once
    QString own_bank_name;             // the intro's name for a bank other than the game's; "" for the game's own
    QString bank_file;                 // the file of the bank in play

    // ---- another bank -----------------------------------------------------------------------------
    // «Ouvrir une banque…»: a file dialog, whose chosen file comes back through `bank_file_chosen`.
    void _ask_bank_file();
    QPointer<QObject> bank_dialog;
    // The file the player chose in the dialog; the same as `_open_bank_file` of its local path.
    Q_INVOKABLE void bank_file_chosen(const QUrl& file);
    Q_INVOKABLE void bank_dialog_closed();
    // Plays the bank at `path` from now on, as `--bank` would: its record (game/bank_choice.h) with the
    // settings in use, its title on the intro. A bank that is refused, or a record in play that cannot
    // be written first, changes nothing and is said on the intro. True when the bank changed.
    bool _open_bank_file(const QString& path);
    QString bank_notice;  // what the intro says once of a bank that could not be opened
    QPointer<Audio> audio;
    QPointer<Background> background;

    // ---- the run -----------------------------------------------------------------------------------------
    // The run being played, its round's question and answer; the screens show what it holds.
    Session session {bank, rng};
    bool returning = false;

    Screen current_screen = Screen::None;
    QPointer<QQuickItem> screen;
    Action primary_action;
    // Where Escape leads from a screen reached from more than one place (a family's page, a reveal opened
    // again from the end of the run): `back_to`, while `back_screen` is the screen on display.
    QPointer<QQuickItem> back_screen;
    Action back_to;

    int tuto_page = 0;
    Action tuto_then;
    bool tuto_short = false;  // the tutorial before the guided run: its first page alone

    // ---- the shell -------------------------------------------------------------------------------------
    QPointer<QQuickItem> shell, header_hint, header_round, header_streak, header_score, progress, content, flash;
    // Under the header: shown only while the save cannot be written (`save_watch`).
    QPointer<QQuickItem> header_alert;
    QPointer<QQuickItem> header_alert_box;  // the line's margin box, shown only while saving fails
    QPointer<QQuickItem> header_box_;       // the header's box, which that line goes under
    SaveWriteWatch save_watch;

    // ---- the window --------------------------------------------------------------------------------------
    // Ctrl+Q and the intro's «Quitter»: the save is written, then `quit` ends the program (tests replace it).
    Action quit = [] { QCoreApplication::quit(); };
    void _quit_game();
    // F11: full screen, or back to the window it was.
    void _toggle_full_screen();

    // ---- the run loop ------------------------------------------------------------------------------------
    // Starts the planned run; with the tutorial never finished, shows it first and comes back here.
    void _begin(const RunPlan& plan);
    // The next round, or the end of the run after the last one.
    void _on_next();
    // Puts `node` on display in the content area and records what Enter does there. Callers set
    // `current_screen` first. The previous screen leaves the scene at once and is destroyed once the new
    // one's first frame is shown.
    void _set_screen(QQuickItem* node, Action action = {});
    void _update_header();
    // The scenario of the current round (an empty one when the round names none).
    const Scenario& _scn() const;
    // The name shown for the current round.
    QString _bot_name() const;

    // ---- effects (nothing at all with reduced motion) ------------------------------------------------------
    void _flash(kit::Rgb color);
    void _shake(QQuickItem* item);
    void _pop(QQuickItem* item);
    void _burst(QPointF window_pos, kit::Rgb color);

    // ---- screens built elsewhere ---------------------------------------------------------------------------
    void _start_round();
    void _show_end();
    // The reveals of the run so far, as the player saw them, for the end screen's rows to open again.
    struct ShownReveal {
        Question question;
        Outcome outcome;
        int chosen = -1;
        bool correct = false;
        std::vector<int> sorted;
    };
    std::vector<ShownReveal> run_reveals;
    // The end screen of the run just finished, built again with that control focused and its list
    // scrolled that far: the way back from a reveal opened from one of its rows.
    std::function<void(const QString& focus, double y)> end_again;
    // The reveal of the run that showed item `id`, read only; `from` and `y` are where to come back to.
    void _show_past_reveal(const QString& id, const QString& from, double y);
    void _show_tutorial(int page);

    // ---- modes, end of run, menus, library, tutorial, settings, pause ----------------------------------

    bool paused = false;
    bool pause_confirm = false;
    bool pause_settings = false;
    QPointer<QQuickItem> pause_layer;
    QPointer<QQuickItem> focus_before_pause;  // given back when the pause closes
    // The workshop's points (0 to 4) when its last screen asks for the badges.
    int workshop_score = 0;

    // The four kinds of run and the workshop's entry.
    void _start_run();
    void _start_daily();
    void _start_act(int act);
    bool _act_unlocked(int act) const;
    // The best score of `act` that opens the next, from the rounds its runs can hold in this bank.
    double _act_threshold(int act) const;
    void _start_review();
    // A newcomer's first run: short, guided, of the first act (game/first_session.h).
    void _start_first();
    // The line that introduces the round's type the first time the player meets it, "" afterwards;
    // meeting it is recorded in the save.
    QString _meet_round_type(RoundType type);
    void _show_workshop();
    // Opens the defense workshop, making it first should start-up not have.
    void _open_workshop();

    // End of the run, badges and scores.
    std::vector<Badge> _award_badges(bool from_workshop = false);

    // Menus and the library.
    void _show_intro();
    void _show_campaign();
    // The library's index from its top (from the intro), or as the player left it (back from a family).
    void _show_codex();
    void _show_codex_again();
    screens::LibraryPlace library_place;
    // The player's progress over the period chosen last (the whole record at first).
    void _show_progress();
    // The library's page of one family; `back` leads where it was opened from (the progress by default).
    void _show_family(const QString& key, Action back = {});
    ProgressSpan progress_span = ProgressSpan::All;
    // Result panels of a "most" reveal still to be added, one per frame.
    int reveal_pending = 0;

    // Tutorial: `_show_tutorial(page)` above is this with no continuation.
    void _show_tutorial(int page, Action then);
    void _tutorial_next();
    void _tutorial_end();
    int _tutorial_pages() const;  // the pages this showing of the tutorial holds

    // Settings, on their own screen and inside the pause.
    void _show_settings();
    // What the settings show, and what their controls do with `back` as the way out.
    screens::SettingsView _settings_view() const;
    screens::SettingsActions _settings_actions(Action back);
    void _toggle_mute();
    void _toggle_motion();
    void _cycle_text_size();
    void _refresh_settings();

    // The pause overlay over a round or its reveal.
    void _open_pause();
    void _close_pause();
    void _quit_to_intro();
    void _build_pause();

    // ---- round screen, answer and reveal ----------------------------------------------------------------

    QPointer<QQuickItem> conf_row;
    QPointer<QQuickItem> sort_box;
    bool loupe_on = false;  // loupe: false human view, true model view
    QPointer<QQuickItem> loupe_box, loupe_btn;

    // The round screen of the run's round on display; `_start_round` runs exactly this.
    void _show_round();
    void _refresh_confidence();
    void _set_confidence(int k);
    void _refresh_sort(const QString& then_focus = {});
    void _cycle_sort(int k);  // the digit key of card k: from one side to the other
    void _set_sort(int k, int side);
    // A digit key of an unanswered round: the card at that position (0 for the first), if there is one.
    void _choose(int index);

    // The answer: right, partial or wrong, the record, the save, the score, then the reveal.
    void _on_choice(int i);
    // Writes the whole save file now, with the two settings that Main mirrors.
    void _save();
    // Writes the save as it stands and tells the player and the error output how it went (shell.cpp).
    void _note_save_write();

    // The reveal and its panels.
    void _show_reveal(int chosen, bool correct);
    void _refresh_loupe();
    void _toggle_loupe();

    // Every key that no control took goes to `_on_key` (input.cpp).
    void keyPressEvent(QKeyEvent* event) override;

    // ---- defense workshop -------------------------------------------------------------------------------
    // The workshop component: a QObject child of Main that sees it as its Host, made at start-up or by
    // `_open_workshop` on first use. Its `keys` serve the digit keys of the workshop screens
    // (`press_number`); its last screen copies its score into `workshop_score` for `_award_badges`.
    QPointer<workshop::Workshop> workshop;
    // What the workshop asks of Main (workshop/ui/host.h).
    void show_workshop_screen(QQuickItem* node, const QString& score_text, Action enter) override;
    void flash_workshop_answer(kit::Rgb color) override;
    QStringList award_workshop_badges(int score) override;
    void leave_workshop() override;

    // ---- input and navigation -----------------------------------------------------------------------------
    // The key handler, then the fallback handler, for one key event that no control took: navigation
    // between controls, the global keys, the keys of the intro screen, of a round and of the workshop.
    // The event is accepted when something acted on it.
    void _on_key(QKeyEvent* event);
    // The fallback handler for one joypad input: A presses the focused control (its first press on a
    // screen only places the focus), B is back, Start pauses and resumes, the directions navigate.
    void _on_pad(PadInput input, bool repeat = false);
    // Escape, the joypad's B, and accept while paused.
    void _on_back();
    // The first control under `item`, depth first in layout order, that takes the focus; disabled and
    // hidden ones are passed over.
    static QQuickItem* _first_focusable(QQuickItem* item);
    // The control that has the keyboard focus, or none.
    QQuickItem* _focused_control() const;
    // Where navigation happens: the pause overlay while paused, the current screen otherwise.
    QQuickItem* _focus_layer() const;
    // Gives the focus to the first control of `_focus_layer`; false when there is none.
    bool _place_focus();
    // Moves the focus from the focused control to the nearest one in that direction (the window's
    // geometry), or to the next or previous in layout order; false when there is none.
    enum class Step { Up, Down, Left, Right, Next, Previous };
    bool _move_focus(Step step);
    // Moves the view of the scroll area the keys act on (the focused control's, or the screen's
    // largest that can move) by a few lines or a page, up for a negative `dir`; false when nothing
    // moved. `_scroll_to_end` goes to its top or bottom.
    bool _scroll_view(double dir, bool page);
    bool _scroll_to_end(double dir);
    // The input hooks (once), and the joypad with them unless `with_joypad` is false, for
    // `_start_joypad` to start later; without joypad support the game goes on silently.
    void _start_input(bool with_joypad = true);
    void _start_joypad();
    QPointer<QObject> joypad;  // the Joypad of platform/ui/joypad.h

private:
    void _build_shell();

    bool muted_ = false;
    bool reduce_motion_ = false;
};

}  // namespace korvane
