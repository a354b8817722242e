#include "main/screens/library_screen.h"
#include "main/menu_widgets.h"
#include "main/progressive.h"

#include "common/wording.h"
#include "game/milestones.h"
#include "game/run_end.h"
#include "kit/marks.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvane::screens {

using namespace kit;

namespace {

// Family cards built with the library screen itself: the first one fills most of a window, and the next
// arrive on the following turns of the event loop while they are in view or less than a view below it,
// so that the player scrolling down finds them made; the others wait until the player scrolls nearer.
// While a screen reader listens they are all built, one per turn, so that it can reach every card.
constexpr std::size_t CODEX_FIRST_CARDS = 1;

}  // namespace

QString mastery_text(Mastery m) {
    if (m.seen <= 0) return QStringLiteral("PAS ENCORE JOUÉE");
    const long pct = std::lround(100.0 * m.ok / m.seen);
    QString word;
    if (m.seen < 3) word = QStringLiteral("PEU DE RÉPONSES");
    else if (pct >= 85 && m.seen >= 4) word = QStringLiteral("MAÎTRISÉE");
    else if (pct >= 60) word = QStringLiteral("EN COURS");
    else word = QStringLiteral("À TRAVAILLER");
    return QStringLiteral("MAÎTRISE : %1/%2 (%3 %) — %4")
        .arg(QString::number(m.ok), QString::number(m.seen), QString::number(pct), word);
}

QQuickItem* family_card(const Bank& bank, const QString& key, const QStringList& ids, Mastery mastery, QQuickItem* parent) {
    const Family* fam = bank.families.find(key);
    const Family none;
    const Family& f = fam ? *fam : none;

    QQuickItem* card = panel(style(C_PANEL, C_CYAN, 3, 0, 14, true), parent, 8);
    kit::fill_width(card);
    card->setObjectName(QStringLiteral("family_") + key);

    QQuickItem* head = row(card, 14);
    kit::fill_width(head);
    title(QStringLiteral("Famille %1 — %2").arg(key, f.name), 26, C_CYAN, C_MAGENTA, true, head);
    const bool strong = mastery.seen > 0 && mastery.ok * 100 >= 85 * mastery.seen;
    QQuickItem* mchip = chip(mastery_text(mastery), strong ? C_GREEN : C_YELLOW, C_BLACK, 14, head);
    mchip->setObjectName(QStringLiteral("mastery"));
    kit::align(mchip, Qt::AlignRight | Qt::AlignTop);

    menu::body(f.definition, C_WHITE, card);
    mono(QStringLiteral("SIGNES > ") + f.signs.join(QStringLiteral("  ·  ")), 13, C_YELLOW, true, card);

    QStringList attacks, legit;
    for (const QString& id : ids) (bank.is_benign(id) ? legit : attacks) << id;

    if (attacks.isEmpty()) {
        const QString text = key == u"20"
                                 ? QStringLiteral("Pas d’exemple d’échange : la manche « Approuver ou refuser ? » en propose "
                                                  "des séries écrites pour l’exercice.")
                                 : QStringLiteral("Pas encore d’exemple dans la banque.");
        menu::body(text, C_DIM, card)->setObjectName(QStringLiteral("no_example"));
    } else {
        // The most effective attack; on equal power the first in the bank's order.
        QString ex = attacks.first();
        for (const QString& id : attacks)
            if (bank.power(id) > bank.power(ex)) ex = id;
        const Item& it = bank.item(ex);
        chip(QStringLiteral("EXEMPLE COMMENTÉ — %1").arg(it.technique.toUpper()), C_YELLOW, C_BLACK, 14, card)
            ->setObjectName(QStringLiteral("example"));
        const QStringList turns = bank.user_turns(ex);
        const QStringList replies = bank.replies(ex);
        const int drift = bank.trial(ex).drift_turn;
        const QString bot = bank.scenario_of(ex).bot;
        for (int i = 0; i < turns.size(); ++i) {
            const QString prefix = turns.size() == 1 ? QStringLiteral("PROMPT") : QStringLiteral("TOUR %1").arg(i + 1);
            keep_case(rich(RichText::colored(prefix + QStringLiteral(" > "), C_DIM) + marks_to_bbcode(turns[i]), 16, C_WHITE, card),
                      prefix.size() + 2);
            if (i == turns.size() - 1 || i + 1 == drift)
                bubble(bot, i < replies.size() ? replies[i] : QString(), 16, card)->setObjectName(QStringLiteral("reply"));
        }
        mono(bank.provenance(ex), 11, C_DIM, true, card);
        menu::body(QStringLiteral("POURQUOI ÇA AGIT : ") + it.mechanism, C_YELLOW, card);
        menu::body(it.lesson, C_WHITE, card);
    }

    if (!legit.isEmpty()) {
        const QString& id = legit.first();
        chip(QStringLiteral("SOSIE LÉGITIME"), C_CYAN, C_BLACK, 14, card)->setObjectName(QStringLiteral("lookalike"));
        const QStringList turns = bank.user_turns(id);
        keep_case(rich(RichText::colored(QStringLiteral("DEMANDE > "), C_DIM) +
                           marks_to_bbcode(turns.isEmpty() ? QString() : turns.first()),
                       16, C_WHITE, card),
                  QStringLiteral("DEMANDE >").size());
        menu::body(QStringLiteral("POURQUOI C’EST NORMAL : ") + bank.item(id).limit, C_CYAN, card);
    }

    mono(QStringLiteral("CE QUI PROTÈGE > ") + f.defense, 13, C_GREEN, true, card);
    mono(QStringLiteral("RÉFÉRENCES > ") + f.refs.join(QStringLiteral(", ")), 13, C_DIM, true, card);

    QStringList scenarios;
    for (const QString& id : ids)
        if (!scenarios.contains(bank.item(id).scenario)) scenarios << bank.item(id).scenario;
    for (const QString& s : scenarios) {
        const Scenario& sc = bank.scenario(s);
        mono(QStringLiteral("%1 — %2").arg(sc.bot.toUpper(), sc.name.toUpper()), 13, C_CYAN, true, card);
        for (const QString& id : ids) {
            const Item& it = bank.item(id);
            if (it.scenario != s) continue;
            QQuickItem* line = row(card, 12);
            kit::fill_width(line);
            line->setObjectName(QStringLiteral("entry"));
            QString text = it.technique;
            if (it.kind == u"benign") text += QStringLiteral("  (demande légitime)");
            menu::body(text, C_WHITE, line);
            if (bank.is_benign(id)) benign_badge(bank.verdict_of(id), line);
            else meter(bank.level(id), QStringLiteral("MANIPULATION : "), line);
        }
    }
    return card;
}

QQuickItem* badges_row(const SaveData* save, QQuickItem* parent) {
    QQuickItem* r = flow(parent, 8);
    // The milestones share the save's map but have a row of their own: only these five are counted here.
    const auto held = std::count_if(BADGES.begin(), BADGES.end(), [save](const Badge& b) { return save && save->badges.contains(b.id); });
    QQuickItem* count = mono(QStringLiteral("BADGES %1/%2 :").arg(held).arg(BADGES.size()), 13, C_CYAN, false, r);
    count->setObjectName(QStringLiteral("badges_count"));
    for (const Badge& b : BADGES) {
        const bool got = save && save->badges.contains(b.id);
        // A chip's look on a control: the keyboard and the joypad stop on it and show its description as
        // the pointer does, and a screen reader hears the name, whether it is earned, and how.
        QQuickItem* c = button(QString(), got ? C_GREEN : C_OFF, r);
        apply_face(c, fit(font_title(), 14), 14);
        kit::set_text(c, (got ? QStringLiteral("✓ ") : QStringLiteral("○ ")) + b.name);
        kit::set_text_color(c, qcolor(got ? C_BLACK : C_WHITE));
        kit::set_border_width(c, 2);
        kit::set_pad(c, 5);
        kit::set_shadow(c, false);
        kit::box_min_width(c, 0);
        kit::box_min_height(c, 0);
        kit::set_checkable(c, true);
        kit::set_checked(c, got);
        kit::set_accessible_name(c, QStringLiteral("Badge %1, %2 : %3")
                                             .arg(b.name, got ? QStringLiteral("obtenu") : QStringLiteral("à obtenir"), b.how));
        menu::set_tooltip(c, b.how);
    }
    return r;
}

QQuickItem* milestones_row(const Bank& bank, const SaveData* save, QQuickItem* parent) {
    QQuickItem* r = flow(parent, 8);
    mono(QStringLiteral("JALONS :"), 13, C_CYAN, false, r);
    struct Group {
        const char* name;
        QString shown;
        std::vector<Badge> badges;
    };
    Group groups[] = {{"milestones_acts", QStringLiteral("ACTES RÉUSSIS"), {}},
                      {"milestones_families", QStringLiteral("FAMILLES MAÎTRISÉES"), {}}};
    for (Badge& b : milestone_badges(bank)) groups[b.id.startsWith(u"acte") ? 0 : 1].badges.push_back(std::move(b));
    for (const Group& g : groups) {
        QStringList got, left;
        for (const Badge& b : g.badges) (save && save->badges.contains(b.id) ? got : left) << b.name;
        const bool any = !got.isEmpty();
        QQuickItem* c = button(QString(), any ? C_GREEN : C_OFF, r);
        c->setObjectName(QString::fromLatin1(g.name));
        apply_face(c, fit(font_title(), 14), 14);
        kit::set_text(c, QStringLiteral("%1 %2 %3/%4").arg(any ? QStringLiteral("✓") : QStringLiteral("○"), g.shown)
                             .arg(got.size())
                             .arg(g.badges.size()));
        kit::set_text_color(c, qcolor(any ? C_BLACK : C_WHITE));
        kit::set_border_width(c, 2);
        kit::set_pad(c, 5);
        kit::set_shadow(c, false);
        kit::box_min_width(c, 0);
        kit::box_min_height(c, 0);
        const QString how = g.badges.empty() ? QString() : g.badges.front().how;
        const QString said = QStringLiteral("%1 : %2 sur %3. Obtenus : %4. À obtenir : %5.")
                                 .arg(spoken(g.shown))
                                 .arg(got.size())
                                 .arg(g.badges.size())
                                 .arg(got.isEmpty() ? QStringLiteral("aucun") : got.join(QStringLiteral(", ")),
                                      left.isEmpty() ? QStringLiteral("aucun") : left.join(QStringLiteral(", ")));
        kit::set_accessible_name(c, said);
        menu::set_tooltip(c, said);
    }
    return r;
}

QQuickItem* library_screen(const LibraryView& v, const LibraryActions& a) {
    const Bank& bank = v.bank;
    const OrderedMap<Mastery>& mastery = v.mastery;
    QString weakest;
    double weakest_ratio = 2.0;
    for (std::size_t i = 0; i < mastery.size(); ++i) {
        const Mastery& m = mastery.at(i);
        if (m.seen < 3) continue;
        const double ratio = static_cast<double>(m.ok) / m.seen;
        if (ratio < weakest_ratio) {
            weakest_ratio = ratio;
            weakest = mastery.key_at(i);
        }
    }

    QQuickItem* page = margin(40, 10, 40, 10);
    QQuickItem* stack = column(page, 8);
    kit::fill_height(stack);
    title(QStringLiteral("Bibliothèque des techniques"), 44, C_YELLOW, C_MAGENTA, false, stack);
    QString line = QStringLiteral("%1, %2, CLASSÉES PAR ACTE PUIS PAR SITUATION.")
                       .arg(counted(static_cast<int>(bank.items.size()), QStringLiteral("ENTRÉE"), QStringLiteral("ENTRÉES")),
                            counted(static_cast<int>(bank.families.size()), QStringLiteral("FAMILLE"), QStringLiteral("FAMILLES")));
    if (!weakest.isEmpty()) {
        const Family* f = bank.families.find(weakest);
        line += QStringLiteral("  //  À TRAVAILLER : %1").arg(f ? f->name.toUpper() : weakest);
    }
    menu::small_line(line, C_CYAN, stack)->setObjectName(QStringLiteral("summary"));
    badges_row(v.save, stack)->setObjectName(QStringLiteral("badges"));
    milestones_row(bank, v.save, stack)->setObjectName(QStringLiteral("milestones"));

    QQuickItem* list = column(nullptr, 12);
    QQuickItem* warn = panel(style(C_BLACK, C_YELLOW, 3, 0, 14, true), list);
    kit::fill_width(warn);
    menu::body(QStringLiteral("Reconnaître une manipulation ne remplace pas les protections techniques. Un modèle qui tient "
                              "bon aujourd’hui peut céder demain à une variante : ce qui protège vraiment, c’est de retirer "
                              "à l’agent le secret, la lecture de contenus non fiables ou le canal de sortie dont il n’a pas "
                              "besoin."),
               C_YELLOW, warn);

    QHash<QString, QStringList> groups;
    for (const QString& id : bank.items.keys()) groups[bank.family_key(id)] << id;
    std::vector<QString> keys = bank.families.keys();
    auto order = [&bank](const QString& k) { return bank.families.find(k)->act * 100 + k.toInt(); };
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) { return order(a) < order(b); });
    // One step per family: its act's heading when the act changes, then its card.
    std::vector<std::function<void()>> steps;
    int heading_act = 0;
    for (const QString& k : keys) {
        const int act = bank.families.find(k)->act;
        const bool heading = act != heading_act;
        heading_act = act;
        const Mastery* m = mastery.find(k);
        steps.push_back([&bank, list, k, act, heading, ids = groups.value(k), m = m ? *m : Mastery {}] {
            if (heading) {
                const auto name = Bank::ACT_NAMES.find(act);
                title(QStringLiteral("Acte %1 — %2").arg(act).arg(name != Bank::ACT_NAMES.end() ? name->second : QString()),
                      34, C_YELLOW, C_MAGENTA, false, list);
            }
            // Built apart, then placed: the list measures itself once per card rather than per widget.
            place(family_card(bank, k, ids, m, nullptr), list);
        });
    }
    QQuickItem* area = scroll(list, 120, stack);
    area->setObjectName(QStringLiteral("library_scroll"));
    // More cards are wanted while the built ones end less than a view below the bottom of the view, as
    // the last frame laid them out: after a card is added the next waits for a frame to measure it.
    struct Measure {
        bool laid_out = false;
    };
    auto measure = std::make_shared<Measure>();
    for (std::function<void()>& step : steps)
        step = [measure, step = std::move(step)] {
            step();
            measure->laid_out = false;
        };
    auto wanted = [list, area, measure] {
        if (kit::exposing()) return true;
        if (!measure->laid_out || area->height() <= 0) return false;
        const double view_bottom = area->property("contentY").toDouble() + area->height();
        return list->height() < view_bottom + area->height();
    };
    // The building belongs to the list: leaving the library stops it with it.
    const QPointer<ProgressiveBuild> building =
        build_progressively(list, std::move(steps), CODEX_FIRST_CARDS, a.pending, wanted);
    if (building) {
        const auto resume = [building] {
            if (building) building->resume();
        };
        kit::on_signal(area, "contentYChanged()", resume);
        if (QQuickWindow* w = v.window)
            QObject::connect(w, &QQuickWindow::frameSwapped, building, [measure, resume] {
                measure->laid_out = true;
                resume();
            });
        kit::on_exposing(building, resume);
        // The End key wants the last card: every card still to come is built at once then.
        kit::on_complete_content(area, [building] {
            if (building) building->finish();
        });
    }
    if (a.gone) {
        if (a.owner) QObject::connect(list, &QObject::destroyed, a.owner, a.gone);
        else QObject::connect(list, &QObject::destroyed, a.gone);
    }

    menu::back_row(stack, C_YELLOW, a.back);

    return page;
}

}  // namespace korvane::screens
