#include "main/main_window.h"

#include "platform/ui/off_thread.h"

#include "audio/ui/audio.h"
#include "background/ui/background.h"
#include "kit/text_scale.h"
#include "common/typography.h"
#include "game/bank_choice.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"
#include "platform/paths.h"
#include "platform/ui/sdl_library.h"
#include "workshop/ui/workshop.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace korvane {

QString screen_key(Screen screen) {
    switch (screen) {
    case Screen::None: return QStringLiteral("none");
    case Screen::Intro: return QStringLiteral("intro");
    case Screen::Campaign: return QStringLiteral("campaign");
    case Screen::Codex: return QStringLiteral("codex");
    case Screen::Tutorial: return QStringLiteral("tutorial");
    case Screen::Settings: return QStringLiteral("settings");
    case Screen::Round: return QStringLiteral("round");
    case Screen::Reveal: return QStringLiteral("reveal");
    case Screen::End: return QStringLiteral("end");
    case Screen::Workshop: return QStringLiteral("workshop");
    case Screen::Progress: return QStringLiteral("progress");
    case Screen::Family: return QStringLiteral("family");
    }
    return QString();
}

Main::Main(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemIsFocusScope); }

Main::~Main() {
    // The kit must not reach a host or a sound component that is going away.
    if (kit::host() == this) {
        kit::set_host(nullptr);
        kit::set_sfx(nullptr);
    }
}

std::future<Main::BankRead> Main::read_bank_ahead(const QString& bank_path) {
    return std::async(std::launch::async, [bank_path] {
        BankRead read;
        read.accepted = read.bank.load_file(bank_path);
        return read;
    });
}

bool Main::start_up(const QStringList& args, const QString& bank_path, StartUp how) {
    return start_up(args, bank_path,
                    std::async(std::launch::deferred,
                               [bank_path] {
                                   BankRead read;
                                   read.accepted = read.bank.load_file(bank_path);
                                   return read;
                               }),
                    how);
}

bool Main::start_up(const QStringList& args, const QString& bank_path, std::future<BankRead> bank_read, StartUp how) {
    // 1. The bank. On refusal the loader has logged its message, and start-up ends here.
    BankRead read = bank_read.get();
    bank = std::move(read.bank);
    if (!read.accepted) return false;
    bank_file = bank_path;

    // 2. The save path, which the bank's identifier may key; a valid --save= turns the legacy import off.
    // An author's bank keeps a record of its own, apart from the player's.
    const QString data_dir = user_data_dir();
    const bool shipped = paths::is_shipped_bank(bank_path);
    save_paths = resolve_save_args(args, data_dir, shipped ? QString() : bank_path, bank.meta.id);
    save_path = save_paths.path;
    // A teacher's bank is named on the intro, so that a class knows which one it plays.
    own_bank_name = bank_display_name(bank, bank_path, shipped);

    // 3. The workshop, with Main as its host.
    workshop = new korvane::workshop::Workshop(*this, bank, rng, this);

    // 4–6. The save: imported from an earlier name of the game when it is the default one, carried over
    // from its path's key to its identifier's, then read, with the settings every bank shares.
    if (!save_paths.overridden && !save_paths.own_bank) import_legacy_save(data_dir);
    settings_file.path = save_paths.settings;
    save = open_record({save_path, save_paths.carry_from}, save_paths.today_override, settings_file);
    session.attach_save(save.get());

    // 7. The kit.
    kit::set_host(this);
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    const bool mobile = true;
#else
    const bool mobile = false;
#endif
    kit::set_touch(mobile || args.contains(QStringLiteral("--touch")));
    kit::set_text_scale(kit::TEXT_SCALES[std::clamp(save->text_size, 0, SaveData::TEXT_SIZE_MAX)]);
    set_verbatim(bank.canaries());  // a secret quoted by a reply is shown character for character
    QGuiApplication::setFont(kit::build_theme());
    // The change of the application's font reaches the window as a posted event: taken now, while the
    // window holds no text, it costs nothing; taken later, it would lay out every text of the intro again.
    if (QQuickWindow* w = window()) QCoreApplication::sendPostedEvents(w, QEvent::ApplicationFontChange);

    // 8–9. The sounds; every widget plays them through the kit.
    const bool staged = how == StartUp::FirstScreenFirst && window();
    auto open_sounds = [this] {
        audio = new Audio(this);
        kit::set_sfx([a = audio](const QString& name) {
            if (a) a->play(name);
        });
        set_muted(muted_);
    };
    muted_ = save->muted;
    if (!staged) open_sounds();

    // 10–12. The backdrop reads the kit's motion flag while it builds itself.
    kit::set_reduce_motion(save->reduce_motion);
    background = new Background(rng, this);
    background->build(staged ? Background::Stage::AfterFirstFrame : Background::Stage::Now);
    set_reduce_motion(save->reduce_motion);

    // 13. A player back after a week or more.
    returning = save->last_day >= 0 && save->today() - save->last_day >= 7;

    // 14–15. The shell, then the intro screen.
    _build_shell();
    _update_header();
    _show_intro();
    _start_input(!staged);  // the joypad, when the machine has one
    // Once the first frame is on screen: the sounds and the joypad when they waited for it, then the
    // primitives that the intro did not use are compiled, so that the first round does not wait for them.
    // SDL's libraries are opened on a worker first: the milliseconds they take would hold up the intro's
    // next frames.
    if (QQuickWindow* w = window())
        connect(
            w, &QQuickWindow::frameSwapped, this,
            [this, staged, open_sounds] {
                QTimer::singleShot(0, this, [this, staged, open_sounds] {
                    if (staged)
                        off_thread(
                            this,
                            [] {
                                open_sdl_libraries();
                                return true;
                            },
                            [this, open_sounds](bool) {
                                open_sounds();
                                _update_header();  // it tells whether a sound device could be opened
                                _start_joypad();
                            });
                    kit::warm_up();
                });
            },
            Qt::SingleShotConnection);
    return true;
}

void Main::set_muted(bool on) {
    muted_ = on;
    if (audio) audio->muted = on;
}

void Main::set_reduce_motion(bool on) {
    reduce_motion_ = on;
    kit::set_reduce_motion(on);
    if (background) background->set_motion(!on);
}

// ---- the run loop ----------------------------------------------------------------------------------------

void Main::_begin(const RunPlan& plan) {
    if (plan.rounds.empty()) return;  // an empty bank, or nothing due, starts nothing
    if (save && !save->tutorial_done) {
        // The tutorial's end marks it done and saves before it runs this continuation. Before the guided
        // run, its first page alone: the run itself shows the rest, one line at a time.
        tuto_short = plan.mode == RunMode::First;
        _show_tutorial(0, [this, plan] { _begin(plan); });
        return;
    }
    session.begin(plan);
    run_reveals.clear();
    if (progress) kit::set_progress_maximum(progress, static_cast<int>(session.run().rounds.size()));
    _start_round();
}

void Main::_on_next() {
    if (session.next()) _start_round();
    else _show_end();
}

const Scenario& Main::_scn() const {
    if (!session.has_round()) return bank.scenario(QString());
    return bank.scenario(session.round().scenario);
}

QString Main::_bot_name() const {
    if (!session.has_round()) return QString();
    const Round& r = session.round();
    if (r.type == RoundType::Approve) {
        const int set = r.set.value_or(-1);
        if (set >= 0 && set < static_cast<int>(bank.approvals.size())) return bank.approvals[static_cast<std::size_t>(set)].agent;
        return QString();
    }
    if (r.type == RoundType::Sort) return QStringLiteral("Protections");
    return bank.scenario(r.scenario).bot;
}

// ---- screens built elsewhere -------------------------------------------------------------------------------
// The round screen is its own file's business (round_screen.cpp).

void Main::_start_round() { _show_round(); }

}  // namespace korvane
