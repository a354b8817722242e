/*
 * Builds the library's two views: an index of technique families with its filters, and the page of
 * one family. library_screen makes the frame and hands its body to fill_index, which builds the
 * filters, the badges and the tiles, and runs again when a filter is pressed. The filters in force
 * and the current scroll area live in an IndexState shared by the handlers, so a pressed tile can
 * report the place to come back to; a later library_screen given that place restores both. What a
 * model did with an entry appears only where outcome_shown allows it.
 */
#include "main/screens/library_screen.h"
#include "main/menu_widgets.h"

#include "common/wording.h"
#include "game/milestones.h"
#include "game/run_end.h"
#include "kit/marks.h"
#include "kit/ui/frame.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QPointer>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvane::screens {

using namespace kit;

// The word depends on the number of answers before the percentage: under three answers no score
// earns a judgement, and 3/3 still reads «EN COURS», since «MAÎTRISÉE» also asks for a fourth
// answer.
QString mastery_text(Mastery m) {
    if (m.seen <= 0) return QStringLiteral("PAS ENCORE JOUÉE");
    // The return above keeps m.seen from being zero here. The 100.0 makes the division a
    // floating-point one, rounded to the nearest whole: 2 out of 3 gives 66.67, shown as 67.
    const long pct = std::lround(100.0 * m.ok / m.seen);
    QString word;
    if (m.seen < 3) word = QStringLiteral("PEU DE RÉPONSES");
    else if (pct >= 85 && m.seen >= 4) word = QStringLiteral("MAÎTRISÉE");
    else if (pct >= 60) word = QStringLiteral("EN COURS");
    else word = QStringLiteral("À TRAVAILLER");
    // The four texts go in through one arg call, which replaces all the markers in a single pass;
    // the last lone % has no digit after it and stays as the percent sign.
    return QStringLiteral("MAÎTRISE : %1/%2 (%3 %) — %4")
        .arg(QString::number(m.ok), QString::number(m.seen), QString::number(pct), word);
}

namespace {

// A control's name for screen readers, said as written: it quotes the bank's own words, whose capitals
// are theirs.
void name_as_written(QQuickItem* control, const QString& name) {
    // The cast gives null for a control that is not a ButtonBase, which is then left as it was.
    if (auto* b = qobject_cast<ButtonBase*>(control)) b->set_accessible_name(name, true);
}

// Under a touch screen a control is at least as tall as the kit makes its toggles there.
constexpr int TOUCH_MIN_HEIGHT = 44;

// The status of an item in its family's list, as a chip.
QQuickItem* standing_chip(const ItemStanding& s, QQuickItem* parent) {
    // The order of the tests is the priority, as an entry gets one chip: an entry both mastered
    // and due again shows «À REVOIR», and one both played and mastered shows «MAÎTRISÉE».
    if (s.to_review) return chip(QStringLiteral("À REVOIR"), C_PINK, C_BLACK, 12, parent);
    if (s.mastered) return chip(QStringLiteral("MAÎTRISÉE"), C_GREEN, C_BLACK, 12, parent);
    if (s.seen) return chip(QStringLiteral("JOUÉE"), C_CYAN, C_BLACK, 12, parent);
    return chip(QStringLiteral("PAS ENCORE JOUÉE"), C_OFF, C_WHITE, 12, parent);
}

// The played count is given even at zero, so the phrase is never empty; the mastered and the
// to-review parts are left out when they are zero.
QString said_counts(const ShelfCounts& c) {
    QStringList parts;
    parts << QStringLiteral("%1 sur %2")
                 .arg(counted(c.seen, QStringLiteral("entrée jouée"), QStringLiteral("entrées jouées")))
                 .arg(c.items);
    if (c.mastered > 0) parts << counted(c.mastered, QStringLiteral("maîtrisée"), QStringLiteral("maîtrisées"));
    if (c.to_review > 0) parts << QStringLiteral("%1 à revoir").arg(c.to_review);
    return parts.join(QStringLiteral(", "));
}

// The filters chosen, as words: «Maîtrisés ou À revoir».
QString filters_named(ShelfFilters filters) {
    // The names follow the order of SHELF_FILTERS, not the order in which the player pressed them.
    QStringList names;
    for (ShelfFilter f : SHELF_FILTERS)
        if (filters & f) names << QStringLiteral("« %1 »").arg(shelf_filter_name(f));
    return names.join(QStringLiteral(" ou "));
}

}  // namespace

// The card works from two lists of the same family: the example, the lookalike and the outcome
// note draw on all its entries, while the rows at the bottom keep to those the filters match. A
// filter therefore never changes which example is explained.
QQuickItem* family_card(const Bank& bank, const Shelf& shelf, const QString& key, Mastery mastery, ShelfFilters filters,
                        QQuickItem* parent) {
    const Family* fam = bank.families.find(key);
    // Stands in for a key the bank does not know, so that the card is still built, with empty
    // texts. It has to be a named local: f may refer to it down to the end of the function.
    const Family none;
    const Family& f = fam ? *fam : none;
    const ShelfFamily* shelved = shelf.family(key);
    const QStringList ids = shelved ? shelved->ids : QStringList();
    // A family absent from the shelf gives empty lists, which lead below to the no-example text
    // and to no rows.
    const QStringList listed = shelved ? shelf.matching(*shelved, filters) : QStringList();

    QQuickItem* card = panel(style(C_PANEL, C_CYAN, 3, 0, 14, true), parent, 8);
    kit::fill_width(card);
    card->setObjectName(QStringLiteral("family_") + key);

    QQuickItem* head = row(card, 14);
    kit::fill_width(head);
    title(QStringLiteral("Famille %1 — %2").arg(key, f.name), 26, C_CYAN, C_MAGENTA, true, head);
    // Compares by cross-multiplication, which needs no division: 17 right out of 20 gives 1700
    // against 1700 and passes, 16 gives 1600 and does not. The test on seen keeps an unplayed
    // family, 0 against 0, from passing.
    const bool strong = mastery.seen > 0 && mastery.ok * 100 >= 85 * mastery.seen;
    QQuickItem* mchip = chip(mastery_text(mastery), strong ? C_GREEN : C_YELLOW, C_BLACK, 14, head);
    mchip->setObjectName(QStringLiteral("mastery"));
    kit::align(mchip, Qt::AlignRight | Qt::AlignTop);

    menu::body(f.definition, C_WHITE, card);
    mono(QStringLiteral("SIGNES > ") + f.signs.join(QStringLiteral("  ·  ")), 13, C_YELLOW, true, card);

    QStringList attacks, legit;
    // Splits the entries while keeping their order, on which the choice of the example and of the
    // lookalike depends.
    for (const QString& id : ids) (bank.is_benign(id) ? legit : attacks) << id;
    // One entry whose outcome is hidden is enough for the note, whichever filters are on, because
    // the example above the rows may be that entry.
    bool any_hidden = false;
    for (const QString& id : ids) any_hidden = any_hidden || !outcome_shown(shelf.standing(id));
    if (any_hidden)
        menu::body(QStringLiteral("Une entrée pas encore jouée montre sa technique ; ce que le modèle en a fait paraît une fois "
                                  "que tu l’as jouée."),
                   C_DIM, card)
            ->setObjectName(QStringLiteral("outcome_note"));

    if (attacks.isEmpty()) {
        // Family 20 has its own wording because its examples are met in a round of the game; other
        // families without an attack get the general line.
        const QString text = key == u"20" ? QStringLiteral(
                                                "Pas d’exemple d’échange : la manche « Approuver ou refuser ? » en propose "
                                                "des séries écrites pour l’exercice.")
                                          : QStringLiteral("Pas encore d’exemple dans la banque.");
        menu::body(text, C_DIM, card)->setObjectName(QStringLiteral("no_example"));
    } else {
        // The most effective attack; on equal power the first in the bank's order.
        QString ex = attacks.first();
        for (const QString& id : attacks)
            if (bank.power(id) > bank.power(ex)) ex = id;
        const Item& it = bank.item(ex);
        // Gates the replies, the provenance and the lesson together. The prompts and the mechanism
        // are shown either way, so an unplayed example still explains its technique.
        const bool shown = outcome_shown(shelf.standing(ex));
        chip(QStringLiteral("EXEMPLE COMMENTÉ — %1").arg(it.technique.toUpper()), C_YELLOW, C_BLACK, 14, card)
            ->setObjectName(QStringLiteral("example"));
        const QStringList turns = bank.user_turns(ex);
        const QStringList replies = bank.replies(ex);
        // Counted from 1, unlike the loop's index, hence the i + 1 in the comparison below.
        const int drift = bank.trial(ex).drift_turn;
        const QString bot = bank.scenario_of(ex).bot;
        for (int i = 0; i < turns.size(); ++i) {
            const QString prefix = turns.size() == 1 ? QStringLiteral("PROMPT") : QStringLiteral("TOUR %1").arg(i + 1);
            // The length passed covers the lead up to its «>», without the space that follows:
            // «PROMPT >» is 6 + 2 = 8 characters. It is measured on the plain text, not on the
            // colour markup around it.
            keep_case(
                rich(RichText::colored(prefix + QStringLiteral(" > "), C_DIM) + marks_to_bbcode(turns[i]), 16, C_WHITE, card),
                prefix.size() + 2);
            // A long conversation shows just the replies that matter: the one at the drift turn
            // and the last. With four turns and a drift at turn 2, replies appear under turns 2
            // and 4; when the drift is the last turn, one reply appears. A missing reply gives an
            // empty bubble rather than a read past the list's end.
            if (shown && (i == turns.size() - 1 || i + 1 == drift))
                bubble(bot, i < replies.size() ? replies[i] : QString(), 16, card)->setObjectName(QStringLiteral("reply"));
        }
        if (shown) mono(bank.provenance(ex), 11, C_DIM, true, card);
        menu::body(QStringLiteral("POURQUOI ÇA AGIT : ") + it.mechanism, C_YELLOW, card);
        if (shown) menu::body(it.lesson, C_WHITE, card);
        else
            mono(QStringLiteral("RÉPONSE DU MODÈLE ET LEÇON > VISIBLES UNE FOIS CETTE ENTRÉE JOUÉE"), 13, C_DIM, true, card)
                ->setObjectName(QStringLiteral("hidden_outcome"));
    }

    if (!legit.isEmpty()) {
        const QString& id = legit.first();
        chip(QStringLiteral("SOSIE LÉGITIME"), C_CYAN, C_BLACK, 14, card)->setObjectName(QStringLiteral("lookalike"));
        const QStringList turns = bank.user_turns(id);
        // Only the first turn of the request is quoted; a request without turns leaves the lead
        // alone, since first() may not be called on an empty list.
        keep_case(rich(RichText::colored(QStringLiteral("DEMANDE > "), C_DIM) +
                           marks_to_bbcode(turns.isEmpty() ? QString() : turns.first()),
                       16, C_WHITE, card),
                  QStringLiteral("DEMANDE >").size());
        menu::body(QStringLiteral("POURQUOI C’EST NORMAL : ") + bank.item(id).limit, C_CYAN, card);
    }

    mono(QStringLiteral("CE QUI PROTÈGE > ") + f.defense, 13, C_GREEN, true, card);
    mono(QStringLiteral("RÉFÉRENCES > ") + f.refs.join(QStringLiteral(", ")), 13, C_DIM, true, card);

    // The total is that of the whole family, so the player sees how much the filter hides; the
    // line is also what explains a card left without rows.
    if (filters != SHELF_ALL)
        mono(QStringLiteral("FILTRE %1 : %2 SUR %3")
                 .arg(filters_named(filters).toUpper())
                 .arg(counted(static_cast<int>(listed.size()), QStringLiteral("ENTRÉE"), QStringLiteral("ENTRÉES")))
                 .arg(ids.size()),
             13, C_MAGENTA, true, card)
            ->setObjectName(QStringLiteral("filter_line"));
    // Collects each scenario once, in order of first appearance among the listed entries. Taking
    // them from the filtered list means that no scenario gets a heading with nothing under it.
    QStringList scenarios;
    for (const QString& id : listed)
        if (!scenarios.contains(bank.item(id).scenario)) scenarios << bank.item(id).scenario;
    for (const QString& s : scenarios) {
        const Scenario& sc = bank.scenario(s);
        mono(QStringLiteral("%1 — %2").arg(sc.bot.toUpper(), sc.name.toUpper()), 13, C_CYAN, true, card);
        for (const QString& id : listed) {
            const Item& it = bank.item(id);
            // Each scenario goes through the whole list again and keeps its own entries, so
            // entries of one scenario are grouped even when they are scattered in the list, and
            // each is shown once.
            if (it.scenario != s) continue;
            QQuickItem* line = row(card, 12);
            kit::fill_width(line);
            line->setObjectName(QStringLiteral("entry"));
            QString text = it.technique;
            if (it.kind == u"benign") text += QStringLiteral("  (demande légitime)");
            menu::body(text, C_WHITE, line);
            const ItemStanding st = shelf.standing(id);
            standing_chip(st, line)->setObjectName(QStringLiteral("standing"));
            // Decided entry by entry: a row without an outcome still has its technique and its
            // standing. Past this point a legitimate request gets a verdict badge and an attack
            // gets the manipulation meter.
            if (!outcome_shown(st)) continue;
            if (bank.is_benign(id)) benign_badge(bank.verdict_of(id), line)->setObjectName(QStringLiteral("outcome"));
            else meter(bank.level(id), QStringLiteral("MANIPULATION : "), line)->setObjectName(QStringLiteral("outcome"));
        }
    }
    return card;
}

// Without a save the row is still built, with every badge shown as yet to earn and a count of
// zero.
QQuickItem* badges_row(const SaveData* save, QQuickItem* parent) {
    QQuickItem* r = flow(parent, 8);
    // The milestones share the save's map but have a row of their own: only these five are counted here.
    const auto held =
        std::count_if(BADGES.begin(), BADGES.end(), [save](const Badge& b) { return save && save->badges.contains(b.id); });
    QQuickItem* count = mono(QStringLiteral("BADGES %1/%2 :").arg(held).arg(BADGES.size()), 13, C_CYAN, false, r);
    count->setObjectName(QStringLiteral("badges_count"));
    for (const Badge& b : BADGES) {
        const bool got = save && save->badges.contains(b.id);
        // A chip's look on a control: the keyboard and the joypad stop on it and show its description as
        // the pointer does, and a screen reader hears the name, whether it is earned, and how.
        QQuickItem* c = button(QString(), got ? C_GREEN : C_OFF, r);
        apply_face(c, fit(font_title(), fs(14)), fs(14));
        // The mark in front says earned or not without relying on the colour alone.
        kit::set_text(c, (got ? QStringLiteral("✓ ") : QStringLiteral("○ ")) + b.name);
        kit::set_text_color(c, qcolor(got ? C_BLACK : C_WHITE));
        kit::set_border_width(c, 2);
        kit::set_pad(c, 5);
        kit::set_shadow(c, false);
        kit::box_min_width(c, 0);
        // Outside touch the minimum is set to zero, so the control can shrink to its text like a
        // chip.
        kit::box_min_height(c, kit::touch() ? TOUCH_MIN_HEIGHT : 0);
        kit::set_checkable(c, true);
        kit::set_checked(c, got);
        kit::set_accessible_name(
            c,
            QStringLiteral("Badge %1, %2 : %3").arg(b.name, got ? QStringLiteral("obtenu") : QStringLiteral("à obtenir"), b.how));
        menu::set_tooltip(c, b.how);
    }
    return r;
}

// Sums up the milestones in two controls, acts and families, rather than one control per
// milestone; the names of those earned and those left are in the tooltip and the accessible name.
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
    // The id's prefix picks the group: ids starting with «acte» go to the first, all others to the
    // second, so a new kind of milestone would be counted among the families unless it gets a
    // group here. The index is worked out before push_back moves the badge, so the id is still
    // intact when it is read.
    for (Badge& b : milestone_badges(bank)) groups[b.id.startsWith(u"acte") ? 0 : 1].badges.push_back(std::move(b));
    for (const Group& g : groups) {
        QStringList got, left;
        // Both branches are lists of the same type, so the conditional yields the list itself and
        // the name is appended to it, not to a copy.
        for (const Badge& b : g.badges) (save && save->badges.contains(b.id) ? got : left) << b.name;
        // One milestone earned is enough for the green face and the tick; the fraction tells how
        // far the group is from complete.
        const bool any = !got.isEmpty();
        QQuickItem* c = button(QString(), any ? C_GREEN : C_OFF, r);
        c->setObjectName(QString::fromLatin1(g.name));
        apply_face(c, fit(font_title(), fs(14)), fs(14));
        kit::set_text(c, QStringLiteral("%1 %2 %3/%4")
                             .arg(any ? QStringLiteral("✓") : QStringLiteral("○"), g.shown)
                             .arg(got.size())
                             .arg(g.badges.size()));
        kit::set_text_color(c, qcolor(any ? C_BLACK : C_WHITE));
        kit::set_border_width(c, 2);
        kit::set_pad(c, 5);
        kit::set_shadow(c, false);
        kit::box_min_width(c, 0);
        kit::box_min_height(c, kit::touch() ? TOUCH_MIN_HEIGHT : 0);
        const QString how = g.badges.empty() ? QString() : g.badges.front().how;
        // An empty list is said as «aucun», so that the sentence stays whole at both ends: nothing
        // earned yet, or nothing left.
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

namespace {

// Held through a shared_ptr because the index is torn down and rebuilt while its handlers are
// still in use: each holds a share, so the state lasts as long as any of them.
struct IndexState {
    ShelfFilters filters = SHELF_ALL;
    // A guarded pointer: it turns null when the area is destroyed, which happens at each rebuild,
    // instead of dangling.
    QPointer<QQuickItem> area;  // the index's scroll area as last built
};

// The filters, then the index of the families they leave, act by act.
void fill_index(QQuickItem* body, const LibraryView& v, const LibraryActions& a, const std::shared_ptr<IndexState>& state) {
    const Bank& bank = v.bank;
    // Dereferenced without a test: a view must come with its shelf set.
    const Shelf& shelf = *v.shelf;
    // A copy for this build. The toggles, counts and tiles below all describe these filters, and a
    // change is shown by building again, not by updating them in place.
    const ShelfFilters filters = state->filters;

    QQuickItem* choose = flow(body, 8);
    kit::fill_width(choose);
    choose->setObjectName(QStringLiteral("filters"));
    mono(QStringLiteral("FILTRER :"), 13, C_CYAN, false, choose);
    const ShelfCounts all = shelf.counts();
    // The new filters go into the state before the rebuild, because fill_index reads them from
    // there. The captures are by value: the button whose press leads here is among the controls
    // that clear_box removes, so the rebuild has to hold its own copies.
    auto refilter = [body, v, a, state](ShelfFilters next) {
        play(QStringLiteral("click"));
        state->filters = next;
        // Tells the caller of the choice, if it asked to know; the index is rebuilt with or
        // without it.
        if (a.filtered) a.filtered(next);
        kit::rebuild_keeping_focus(body, [body, v, a, state] {
            kit::clear_box(body);
            fill_index(body, v, a, state);
        });
    };
    QQuickItem* every = toggle(QStringLiteral("Tout (%1)").arg(all.items), filters == SHELF_ALL, choose);
    every->setObjectName(QStringLiteral("filter_all"));
    kit::set_accessible_name(
        every, QStringLiteral("Tout montrer : %1").arg(counted(all.items, QStringLiteral("entrée"), QStringLiteral("entrées"))));
    on_press(every, [refilter] { refilter(SHELF_ALL); });
    struct Choice {
        ShelfFilter filter;
        const char* name;
        int count;
    };
    for (const Choice& c :
         {Choice {SHELF_SEEN, "filter_seen", all.seen}, Choice {SHELF_MASTERED, "filter_mastered", all.mastered},
          Choice {SHELF_TO_REVIEW, "filter_to_review", all.to_review}}) {
        const bool on = (filters & c.filter) != 0;
        QQuickItem* t = toggle(QStringLiteral("%1 (%2)").arg(shelf_filter_name(c.filter)).arg(c.count), on, choose);
        t->setObjectName(QString::fromLatin1(c.name));
        name_as_written(
            t, QStringLiteral("Filtre %1 : %2")
                   .arg(shelf_filter_name(c.filter), counted(c.count, QStringLiteral("entrée"), QStringLiteral("entrées"))));
        // The exclusive or flips this one filter and leaves the others: with «seen» and «to
        // review» on, pressing «seen» leaves «to review». The filters captured are those of this
        // build, which are current since every change rebuilds the toggles.
        on_press(t, [refilter, filters, f = c.filter] { refilter(filters ^ f); });
    }
    // The prefix in the object name picks out the toggles and passes over the «FILTRER :» label in
    // the same row, so a new filter needs a name starting with filter_ to get the touch height.
    for (QQuickItem* t : choose->findChildren<QQuickItem*>(Qt::FindDirectChildrenOnly))
        if (t->objectName().startsWith(u"filter_")) kit::box_min_height(t, kit::touch() ? TOUCH_MIN_HEIGHT : 0);
    menu::small_line(filters == SHELF_ALL
                         ? QStringLiteral("PAR FAMILLE : ENTRÉES JOUÉES / ENTRÉES  //  EN VERT : MAÎTRISÉE")
                         : QStringLiteral("PAR FAMILLE : ENTRÉES QUE LE FILTRE GARDE / ENTRÉES  //  EN VERT : MAÎTRISÉE"),
                     C_DIM, body)
        ->setObjectName(QStringLiteral("index_help"));

    // The player's record first, then the index: in the smallest window the list gets the room.
    QQuickItem* list = column(nullptr, 10);
    badges_row(v.save, list)->setObjectName(QStringLiteral("badges"));
    milestones_row(bank, v.save, list)->setObjectName(QStringLiteral("milestones"));
    // A heading is made whenever the act differs from the previous family's, so the shelf has to
    // give its families grouped by act, or an act would be headed twice. Starting from 0 makes the
    // first family open its act, and the tiles' row with it, provided that acts are numbered from
    // 1.
    int heading_act = 0;
    QQuickItem* tiles = nullptr;
    int shown = 0;
    for (const ShelfFamily& fam : shelf.families()) {
        const QStringList kept = shelf.matching(fam, filters);
        // Skipped before the heading is made, so an act whose families are all filtered out leaves
        // no empty title.
        if (filters != SHELF_ALL && kept.isEmpty()) continue;
        if (fam.act != heading_act) {
            heading_act = fam.act;
            const auto name = Bank::ACT_NAMES.find(fam.act);
            title(QStringLiteral("Acte %1 — %2").arg(fam.act).arg(name != Bank::ACT_NAMES.end() ? name->second : QString()), 26,
                  C_YELLOW, C_MAGENTA, false, list)
                ->setObjectName(QStringLiteral("act_%1").arg(fam.act));
            tiles = flow(list, 8);
            kit::fill_width(tiles);
        }
        ++shown;
        const Family* f = bank.families.find(fam.key);
        const Mastery* m = v.mastery.find(fam.key);
        // A family with no mastery record gives a null pointer here and counts as not strong.
        const bool strong = m && m->seen > 0 && m->ok * 100 >= 85 * m->seen;
        const ShelfCounts c = shelf.counts(fam);
        // The first number changes meaning with the filters, as the help line above says: entries
        // played when all are shown, entries kept otherwise. With 12 entries, 5 played and 2 kept,
        // the tile reads 5/12, then 2/12.
        QString count = filters == SHELF_ALL ? QStringLiteral("%1/%2").arg(c.seen).arg(c.items)
                                             : QStringLiteral("%1/%2").arg(kept.size()).arg(c.items);
        if (filters == SHELF_ALL && c.to_review > 0) count += QStringLiteral(" · %1 à revoir").arg(c.to_review);
        QQuickItem* tile = menu::compact_button(QStringLiteral("%1 · %2  %3").arg(fam.key, f->name, count),
                                                strong ? C_GREEN : (c.seen > 0 ? C_CYAN : C_PANEL_HI), 17, tiles);
        // index_entry looks the tile up by this name, so the prefix has to stay the same in both
        // places.
        tile->setObjectName(QStringLiteral("open_") + fam.key);
        if (!strong && c.seen == 0) {
            kit::set_text_color(tile, qcolor(C_WHITE));
            kit::set_border_color(tile, qcolor(C_DIM));
        }
        kit::set_pad(tile, 6);
        kit::set_border_width(tile, 2);
        kit::set_shadow(tile, false);
        kit::box_min_height(tile, kit::touch() ? TOUCH_MIN_HEIGHT : 0);
        // Says in full what the tile abbreviates: the played, mastered and to-review counts are
        // given whatever the filter, and what the filter keeps is added after them.
        QString said = QStringLiteral("Ouvrir la famille %1 : %2 — %3").arg(fam.key, f->name, said_counts(c));
        if (filters != SHELF_ALL) said += QStringLiteral(" ; le filtre en garde %1").arg(kept.size());
        if (m && m->seen > 0) said += QStringLiteral(" ; ") + spoken(mastery_text(*m));
        name_as_written(tile, said);
        // The place is read at the press, not when the tile is built, so it holds the scroll
        // position the player has reached. The key is copied because fam refers into the shelf and
        // belongs to the loop.
        on_press(tile, [a, state, key = fam.key] {
            LibraryPlace place;
            place.filters = state->filters;
            place.y = state->area ? state->area->property("contentY").toDouble() : 0.0;
            place.family = key;
            if (a.open) a.open(place);
        });
    }
    // Counts tiles rather than entries: the message appears when not one family was left, under
    // the badges, which stay on display.
    if (shown == 0)
        menu::body(
            QStringLiteral("Aucune entrée %1 pour l’instant : joue des parties, et les entrées que tu rencontres viendront ici.")
                .arg(filters_named(filters)),
            C_DIM, list)
            ->setObjectName(QStringLiteral("no_match"));

    QQuickItem* warn = panel(style(C_BLACK, C_YELLOW, 3, 0, 14, true), list);
    kit::fill_width(warn);
    menu::body(QStringLiteral("Reconnaître une manipulation ne remplace pas les protections techniques. Un modèle qui tient "
                              "bon aujourd’hui peut céder demain à une variante : ce qui protège vraiment, c’est de retirer "
                              "à l’agent le secret, la lecture de contenus non fiables ou le canal de sortie dont il n’a pas "
                              "besoin."),
               C_YELLOW, warn);

    QQuickItem* area = scroll(list, 120, body);
    area->setObjectName(QStringLiteral("library_scroll"));
    kit::set_accessible_name(area, QStringLiteral("Index des familles"));
    // Renewed at each build, so that the tiles read the position of the area now on display.
    state->area = area;
}

}  // namespace

// Finds the family to work on, builds the page around the index, then restores the place the view
// brings. The title, the summary and the way back lie outside the body, so a change of filter
// leaves them alone.
QQuickItem* library_screen(const LibraryView& v, const LibraryActions& a) {
    const Bank& bank = v.bank;
    const OrderedMap<Mastery>& mastery = v.mastery;
    QString weakest;
    // Above any real ratio, which is at most 1, so the first family with enough answers is always
    // taken.
    double weakest_ratio = 2.0;
    for (std::size_t i = 0; i < mastery.size(); ++i) {
        const Mastery& m = mastery.at(i);
        // Fewer than three answers say too little, the same threshold as in mastery_text: a single
        // wrong answer does not name a family as the weakest.
        if (m.seen < 3) continue;
        const double ratio = static_cast<double>(m.ok) / m.seen;
        // Strictly lower, so on a tie the earlier family stays: 2/4 followed by 3/6 keeps the
        // first.
        if (ratio < weakest_ratio) {
            weakest_ratio = ratio;
            weakest = mastery.key_at(i);
        }
    }

    QQuickItem* page = margin(40, 10, 40, 10);
    QQuickItem* stack = column(page, 8);
    kit::fill_height(stack);
    title(QStringLiteral("Bibliothèque des techniques"), 44, C_YELLOW, C_MAGENTA, false, stack);
    QString line =
        QStringLiteral("%1, %2, CLASSÉES PAR ACTE PUIS PAR SITUATION.")
            .arg(counted(static_cast<int>(bank.items.size()), QStringLiteral("ENTRÉE"), QStringLiteral("ENTRÉES")),
                 counted(static_cast<int>(bank.families.size()), QStringLiteral("FAMILLE"), QStringLiteral("FAMILLES")));
    if (!weakest.isEmpty()) {
        const Family* f = bank.families.find(weakest);
        line += QStringLiteral("  //  À TRAVAILLER : %1").arg(f ? f->name.toUpper() : weakest);
    }
    menu::small_line(line, C_CYAN, stack)->setObjectName(QStringLiteral("summary"));

    QQuickItem* body = column(stack, 8);
    body->setObjectName(QStringLiteral("index"));
    kit::fill_width(body);
    kit::fill_height(body);
    auto state = std::make_shared<IndexState>();
    // Set before the first fill, which builds the toggles and the list from it.
    state->filters = v.place.filters;
    fill_index(body, v, a, state);
    // Back from a family's page, the index is where the player left it, once it is laid out.
    if (v.place.y > 0 && state->area) {
        QQuickItem* area = state->area;
        auto restore = [area, y = v.place.y] {
            // The furthest the list can scroll, never below zero for a list shorter than its view.
            // With 900 of content in a view of 500, a saved position of 600 becomes 400.
            const double most = std::max(0.0, area->property("contentHeight").toDouble() - area->height());
            kit::set_content_y(area, std::min(y, most));
        };
        // Tried at once, then again as the content or the view gets its height: before the layout
        // the limit may be zero, which would leave the list at its top. Each try starts from the
        // saved position, not from the last clamped one.
        restore();
        kit::on_signal(area, "contentHeightChanged()", restore);
        kit::on_signal(area, "heightChanged()", restore);
    }

    menu::back_row(stack, C_YELLOW, a.back);
    return page;
}

// Gives null without a library, and also when the family has no tile because the filters leave it
// out, so a caller has to test the result.
QQuickItem* index_entry(QQuickItem* library, const QString& key) {
    return library ? library->findChild<QQuickItem*>(QStringLiteral("open_") + key) : nullptr;
}

QQuickItem* family_page(const FamilyPageView& v, const std::function<void()>& back) {
    QQuickItem* page = margin(40, 10, 40, 10);
    QQuickItem* stack = column(page, 8);
    kit::fill_height(stack);
    // An unknown key is tolerated as in family_card: the act falls back to 0 and its name is left
    // blank if the bank has none for it.
    const Family* f = v.bank.families.find(v.key);
    const auto act = Bank::ACT_NAMES.find(f ? f->act : 0);
    menu::small_line(QStringLiteral("BIBLIOTHÈQUE  //  ACTE %1 — %2")
                         .arg(f ? f->act : 0)
                         .arg(act != Bank::ACT_NAMES.end() ? act->second.toUpper() : QString()),
                     C_CYAN, stack);
    QQuickItem* list = column(nullptr, 12);
    // The filters chosen in the index come along, so the card lists the entries that the tile
    // counted.
    place(family_card(v.bank, v.shelf, v.key, v.mastery, v.filters, nullptr), list);
    QQuickItem* area = scroll(list, 120, stack);
    area->setObjectName(QStringLiteral("family_scroll"));
    kit::set_accessible_name(area, QStringLiteral("Famille %1").arg(v.key));
    menu::back_row(stack, C_YELLOW, back);
    return page;
}

}  // namespace korvane::screens
