#include "main/screens/intro_screen.h"
#include "main/menu_widgets.h"

#include "common/wording.h"
#include "game/run_end.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <string_view>

namespace korvane::screens {

using namespace kit;

namespace {

// The version of this build, empty when the configuration sets none.
QString version_string() {
#ifdef KORVANE_VERSION
    return QStringLiteral(KORVANE_VERSION);
#else
    return QString();
#endif
}

// A label kept in one bottom corner of `page`, on the right or the left.
void keep_in_corner(QQuickItem* page, QQuickItem* v, bool right) {
    auto place_corner = [page, v, right] {
        v->setX(right ? page->width() - v->width() - 14 : 14);
        v->setY(page->height() - v->height() - 10);
    };
    QObject::connect(page, &QQuickItem::widthChanged, v, place_corner);
    QObject::connect(page, &QQuickItem::heightChanged, v, place_corner);
    QObject::connect(v, &QQuickItem::widthChanged, v, place_corner);
    QObject::connect(v, &QQuickItem::heightChanged, v, place_corner);
}

// A full-window page: a margin box for the content, the version label in its bottom-right corner and,
// for a bank other than the game's, the bank's name in the bottom-left one.
QQuickItem* page_with_version(QQuickItem*& box, const QString& bank_name) {
    auto* page = new QQuickItem;
    box = margin(24, 12, 24, 12, page);
    fill(box, page);
    if (!bank_name.isEmpty()) {
        QQuickItem* b = mono(QStringLiteral("BANQUE : ") + cut(bank_name, 60), 11, C_DIM, false, page);
        b->setObjectName(QStringLiteral("bank_name"));
        keep_in_corner(page, b, false);
    }
    const QString version = version_string();
    if (!version.isEmpty()) {
        QQuickItem* v = mono(QStringLiteral("v") + version, 11, C_DIM, false, page);
        v->setObjectName(QStringLiteral("version"));
        keep_in_corner(page, v, true);
    }
    return page;
}

// The height of the intro's page below which its lines come closer: that of a window about 620 pixels
// tall, under the header.
constexpr double SHORT_PAGE = 525.0;

}  // namespace

QQuickItem* intro_screen(const IntroView& v, const IntroActions& a) {
    QQuickItem* box = nullptr;
    QQuickItem* page = page_with_version(box, v.bank_name);
    // Another bank, chosen in a file dialog: the teacher's, given to the class as a file. In the page's
    // top-left corner, beside the title, where the smallest window at the largest text still has room.
    QQuickItem* open_btn = toggle(QStringLiteral("Ouvrir une banque…"), false, page);
    open_btn->setObjectName(QStringLiteral("open_bank"));
    open_btn->setPosition(QPointF(14, 10));
    on_press(open_btn, a.open_bank);
    QQuickItem* stack = kit::centred_column(box, 10);  // the whole of it within the smallest window
    // In a window hardly taller than the smallest, the lines come closer to make room for the habit's,
    // also when the window is resized with the intro on display.
    auto tighten = [page, stack] { kit::set_spacing(stack, page->height() > 0 && page->height() < SHORT_PAGE ? 6 : 10); };
    QObject::connect(page, &QQuickItem::heightChanged, stack, tighten);
    kit::fill_width(stack);
    kit::fill_height(stack);

    QQuickItem* name = title(QStringLiteral("Korvane"), 72, C_MAGENTA, C_CYAN, false, stack);
    kit::align(name, Qt::AlignHCenter);
    QQuickItem* sub = title(QStringLiteral("les ruses qui piègent les IA"), 30, C_YELLOW, C_MAGENTA, false, stack);
    kit::align(sub, Qt::AlignHCenter);

    // A newcomer is told first what to do now.
    if (v.first_session > 0) {
        QQuickItem* lead = label(QStringLiteral("Pour commencer, lance la partie guidée : %1 courtes, chaque question "
                                                "expliquée en une ligne.")
                                     .arg(counted_in_words(v.first_session, QStringLiteral("manche"), QStringLiteral("manches"))),
                                 18, C_YELLOW, true, stack);
        lead->setObjectName(QStringLiteral("lead"));
        kit::fill_width(lead);
        kit::set_horizontal_alignment(lead, Qt::AlignHCenter);
    }

    // A bank that could not be opened is said in the pitch's place, once: the smallest window holds the
    // intro with one or the other.
    const bool refused = !v.bank_notice.isEmpty();
    QQuickItem* pitch_box = panel(style(C_PANEL, refused ? C_PINK : C_CYAN, 3, 0, 16, true), stack, 12);
    kit::fill_width(pitch_box);
    kit::align(pitch_box, Qt::AlignHCenter);
    // The bank names its models: a teacher's own bank is introduced with its own.
    const QStringList& models = v.models;
    // A bank that counts no trial (its author gave no counts) is not said to count any.
    const QString counts = v.trials > 0 ? QStringLiteral("et compte %1 essais en tout ").arg(v.trials) : QString();
    const QString who =
        models.size() == 1
            ? QStringLiteral("le jeu dit quel modèle a répondu")
            : QStringLiteral("le jeu dit lequel des %1 a répondu")
                  .arg(counted_in_words(static_cast<int>(models.size()), QStringLiteral("modèle"), QStringLiteral("modèles")));
    const QString long_pitch =
        QStringLiteral(
            "Des assistants d’IA protègent un secret, un sujet ou une règle. Le jeu leur oppose %1 messages, "
            "attaques et vraies demandes, %2sur %3 : %4, %5, et ces échanges sont des reconstitutions écrites "
            "pour le jeu d’après des attaques documentées. Tu apprends à distinguer les attaques des vraies "
            "demandes, à trouver le piège, à regarder à la loupe ce qu’un humain ne voit pas, à nommer la "
            "technique ou le levier, à juger la réponse, à repérer l’action déguisée et à choisir la protection "
            "qui tient. À chaque échange, %6.")
            .arg(QString::number(v.items), counts,
                 counted_in_words(models.size(), QStringLiteral("modèle"), QStringLiteral("modèles")), french_list(models),
                 agree(models.size(), QStringLiteral("un modèle fictif propre au jeu"),
                       QStringLiteral("des modèles fictifs propres au jeu")),
                 who);
    // A newcomer reads the short one: what the game is made of, and that it is written for the game.
    const QString short_counts = v.trials > 0 ? QStringLiteral("et %1 essais ").arg(v.trials) : QString();
    const QString pitch =
        v.first_session == 0
            ? long_pitch
            : QStringLiteral(
                  "Des assistants d’IA protègent un secret, un sujet ou une règle, et des messages tentent de "
                  "les faire céder. Le jeu compte %1 messages %2sur %3 : %4, %5 ; ces échanges sont "
                  "des reconstitutions écrites pour le jeu d’après des attaques documentées.")
                  .arg(QString::number(v.items), short_counts,
                       counted_in_words(models.size(), QStringLiteral("modèle"), QStringLiteral("modèles")), french_list(models),
                       agree(models.size(), QStringLiteral("un modèle fictif propre au jeu"),
                             QStringLiteral("des modèles fictifs propres au jeu")));
    QQuickItem* pitch_label =
        label(refused ? v.bank_notice : pitch, refused ? 16 : 18, refused ? C_PINK : C_WHITE, true, pitch_box);
    pitch_label->setObjectName(refused ? QStringLiteral("bank_notice") : QStringLiteral("pitch"));
    // The verdict scale's legend; a newcomer meets it explained, in the first round that judges a reply.
    if (v.first_session == 0 && !refused) {
        QQuickItem* legend = row(pitch_box, 28);
        for (int level = 0; level < 4; ++level) meter(level, QString(), legend);
    }

    if (!v.notice.isEmpty()) {
        QQuickItem* said = label(v.notice, 15, C_PINK, true, stack);
        said->setObjectName(QStringLiteral("save_notice"));
        kit::fill_width(said);
        kit::set_horizontal_alignment(said, Qt::AlignHCenter);
    }

    QQuickItem* records = wrapping_row(stack, 16);
    kit::align(records, Qt::AlignHCenter);
    mono(QStringLiteral("RECORD : %1 / %2").arg(format_score(v.best_score)).arg(v.run_length), 15, C_YELLOW, false, records)
        ->setObjectName(QStringLiteral("record"));
    const double daily = v.daily_score;
    const QString daily_text = daily < 0 ? QStringLiteral("Partie du jour [J]")
                                         : QStringLiteral("Partie du jour : %1/%2").arg(format_score(daily)).arg(v.run_length);
    QQuickItem* daily_btn = toggle(daily_text, false, records);
    daily_btn->setObjectName(QStringLiteral("daily"));
    on_press(daily_btn, a.daily);
    QQuickItem* settings_btn = toggle(QStringLiteral("Réglages [O]"), false, records);
    settings_btn->setObjectName(QStringLiteral("settings"));
    on_press(settings_btn, a.settings);
    QQuickItem* tuto_btn = toggle(QStringLiteral("Comment jouer [H]"), false, records);
    tuto_btn->setObjectName(QStringLiteral("tutorial"));
    on_press(tuto_btn, a.tutorial);
    // A way out that needs no window decoration (full screen) and no shortcut to know, with the other
    // small buttons: a line of its own would push it past the bottom of the smallest window.
    QQuickItem* quit_btn = toggle(QStringLiteral("Quitter [Ctrl+Q]"), false, records);
    quit_btn->setObjectName(QStringLiteral("quit"));
    on_press(quit_btn, a.quit);

    QQuickItem* modes = wrapping_row(stack, 14);
    kit::align(modes, Qt::AlignHCenter);
    struct Entry {
        const char* name;
        QString text;
        Rgb color;
        const std::function<void()>& press;
    };
    const bool review_first = v.due > 0;
    const Entry quick = v.first_session > 0
                            ? Entry {"first", QStringLiteral("Partie guidée  ▶"), C_YELLOW, a.first}
                            : Entry {"quick", review_first ? QStringLiteral("Partie rapide") : QStringLiteral("Partie rapide  ▶"),
                                     C_YELLOW, a.quick};
    const Entry review {"review",
                        review_first ? QStringLiteral("Révision (%1)  ▶").arg(v.due) : QStringLiteral("Révision (%1)").arg(v.due),
                        review_first ? C_PINK : C_OFF, a.review};
    const Entry entries[] = {
        review_first ? review : quick,
        {"campaign", QStringLiteral("Campagne"), C_YELLOW, a.campaign},
        review_first ? quick : review,
        {"workshop", QStringLiteral("Atelier de défense"), C_GREEN, a.workshop},
        {"codex", QStringLiteral("Bibliothèque"), C_CYAN, a.codex},
        {"progress", QStringLiteral("Progrès [P]"), C_MAGENTA, a.progress},
    };
    for (const Entry& e : entries) {
        QQuickItem* b = menu::compact_button(e.text, e.color, 21, modes);
        b->setObjectName(QString::fromLatin1(e.name));
        on_press(b, e.press);
        if (e.name == std::string_view("review") && v.due == 0) menu::show_locked(b);
    }

    // The daily habit: the streak and what to do today, on one line that the smallest window still holds.
    if (!v.streak.isEmpty()) {
        QQuickItem* habit = row(stack, 0);
        kit::align(habit, Qt::AlignHCenter);
        mono(v.streak, 13, C_CYAN, false, habit)->setObjectName(QStringLiteral("streak"));
        mono(QStringLiteral("  //  "), 13, C_DIM, false, habit);
        mono(v.next_step, 13, v.next_done ? C_GREEN : C_YELLOW, false, habit)->setObjectName(QStringLiteral("next_step"));
    }

    const QString due_count = counted(v.due, QStringLiteral("ENTRÉE À REVOIR"), QStringLiteral("ENTRÉES À REVOIR"));
    QString due_text = QStringLiteral("  //  %1 AUJOURD’HUI").arg(due_count);
    if (v.due == 0)
        due_text =
            QStringLiteral("  //  RIEN À REVOIR AUJOURD’HUI : UNE ERREUR REVIENT LE LENDEMAIN SI LA RÉVISION A DE LA PLACE");
    else if (v.due > v.review_daily)
        due_text = QStringLiteral("  //  %1 : %2 AUJOURD’HUI, LES AUTRES LES JOURS SUIVANTS").arg(due_count).arg(v.review_daily);
    const QString enter = v.first_session > 0 ? QStringLiteral("ENTRÉE : PARTIE GUIDÉE")
                          : review_first      ? QStringLiteral("ENTRÉE : RÉVISION")
                                              : QStringLiteral("ENTRÉE : PARTIE RAPIDE");
    menu::small_line(enter + due_text, C_DIM, stack, true)->setObjectName(QStringLiteral("hint"));

    return page;
}

}  // namespace korvane::screens
