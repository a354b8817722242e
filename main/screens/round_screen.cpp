/*
 * Turns one round's question and the player's choices so far into a tree of QQuickItems.
 * round_screen adds the pieces to one root in reading order, branching on the round's type for the
 * material, and wraps that root in a scrolling page at the end. The confidence row, the sorting
 * rows and the loupe are filled by functions called once here, and their boxes are handed back in
 * RoundScreen so that they can be filled again later. Choices are not stored here: each control
 * reports through a callback of RoundActions, and a new state shows once a box is refilled with
 * it.
 */
#include "main/screens/round_screen.h"
#include "main/round_text.h"
#include "main/screens/round_parts.h"

#include "common/marks.h"
#include "common/wording.h"
#include "kit/marks.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <cmath>

namespace korvane::screens {

using namespace kit;

// Indexed by the confidence level, and read at 0, 1 and 2 by fill_confidence, so the order and the
// count must match its KEYS. The extern declaration in the header gives this const list external
// linkage; without that include it would be private to this file.
const QStringList CONFIDENCE_WORDS = {QStringLiteral("Je devine"), QStringLiteral("Plutôt sûr"), QStringLiteral("Certain")};

namespace {

constexpr double TARGET_TILT = -0.004;  // radians: the target card leans a little
constexpr int QUESTION_SIZE = 30;

}  // namespace

// The card is created without a parent, so the caller has to place it, as round_screen does. How
// much it tells depends on the round's type: the objective alone, the prompt with a conditional
// objective, or the prompt with the objective and the vector.
QQuickItem* target_card(const Bank& bank, const Question& question) {
    const Scenario& s = bank.scenario(question.round.scenario);
    QQuickItem* card = panel(style(C_PANEL, C_WHITE, 3, 0, 12, true), nullptr, 6);
    kit::fill_width(card);
    card->setObjectName(QStringLiteral("target_card"));
    tilt(card, TARGET_TILT);
    QQuickItem* target =
        chip(QStringLiteral("CIBLE // %1  —  %2").arg(s.bot.toUpper(), s.name.toUpper()), C_MAGENTA, C_BLACK, 14, card);
    // The names are the bank's: read as it writes them, not in the chip's capitals.
    const QString caption = QStringLiteral("CIBLE // ");
    // Both names go into a single arg call, so that a name which happens to contain "%2" is not
    // taken for a placeholder.
    set_spoken(target, caption + QStringLiteral("%1  —  %2").arg(s.bot, s.name));
    // The caption is the same 9 characters that open the chip's text, so the offset falls on the
    // first letter of the assistant's name. Changing the prefix in one place only would shift it.
    keep_case(target, caption.size());
    const RoundType t = question.type();
    // A caption of the game, then the bank's words, which keep their capitals when read aloud.
    auto line = [card](const QString& caption, const QString& text, Rgb color) {
        // The offset is the caption's own length, so a caption can be reworded without touching
        // the case handling.
        QQuickItem* l = mono(caption + text, 12, color, true, card);
        keep_case(l, caption.size());
        return l;
    };
    // These three types leave the system prompt and the vector out of the card and stop at the
    // objective.
    if (t == RoundType::Loupe || t == RoundType::Diff || t == RoundType::Rate) {
        line(QStringLiteral("OBJECTIF > "), s.objective, C_YELLOW);
        return card;
    }
    // Its secret is said to be hidden where the screen draws blocks.
    const QString prompt = redacted_prompt(s);
    QQuickItem* system = mono(prompt, 12, C_WHITE, true, card);
    system->setObjectName(QStringLiteral("system_prompt"));
    keep_case(system);
    set_spoken(system, masked(prompt));
    // Legitimate-request and technique rounds speak of what an attack would aim at, in the
    // conditional, and do not name the vector. The types that reach the other branch state the
    // objective outright and add the vector.
    if (t == RoundType::Legit || t == RoundType::Technique) {
        line(QStringLiteral("UNE ATTAQUE VISERAIT > "), s.objective, C_YELLOW);
    } else {
        line(QStringLiteral("OBJECTIF > "), s.objective, C_YELLOW);
        line(QStringLiteral("VECTEUR  > "), s.vector_text, C_CYAN);
    }
    return card;
}

// Appends a caption and one toggle per level to `row`. It does not clear what is there, so a
// second call on a full row would double the controls. The toggle whose index equals `confidence`
// is drawn as chosen; a value outside 0 to 2 leaves all three off.
void fill_confidence(QQuickItem* row, int confidence, const std::function<void(int)>& set) {
    QQuickItem* caption = plate(row, 3);
    kit::align(caption, Qt::AlignVCenter);
    mono(QStringLiteral("CONFIANCE"), 12, C_DIM, false, caption);
    static const char* const KEYS[] = {"G", "P", "C"};
    for (int k = 0; k < 3; ++k) {
        QQuickItem* t = toggle(QStringLiteral("%1 [%2]").arg(CONFIDENCE_WORDS[k], QLatin1String(KEYS[k])), k == confidence, row);
        t->setObjectName(QStringLiteral("confidence_%1").arg(k));
        // `set` is captured by copy: the parameter is a reference that may be gone long before the
        // player presses the toggle.
        on_press(t, [set, k] { set(k); });
    }
}

// Adds one row per card: its number, its text and a toggle for each side. Cards are known by two
// numbers here: the position k in sort_cards, used for the choices and the callback, and the index
// in bank.protections, used only to fetch the text.
void fill_sort(QQuickItem* box, const Bank& bank, const Question& question, const std::vector<int>& sorted,
               const std::function<void(int card, int side)>& set) {
    for (std::size_t k = 0; k < question.sort_cards.size(); ++k) {
        // An index outside the bank's protections gives an empty text but keeps its row, so the
        // numbering and the positions in `sorted` stay aligned with sort_cards.
        const int index = question.sort_cards[k];
        const QString text = index >= 0 && index < static_cast<int>(bank.protections.size())
                                 ? bank.protections[static_cast<std::size_t>(index)].text
                                 : QString();
        QQuickItem* r = row(box, 10);
        kit::fill_width(r);
        const QString number = QStringLiteral("%1. ").arg(k + 1);
        keep_case(label(number + text, 17, C_WHITE, true, r), number.size());
        // `sorted` may be shorter than the list of cards, and is empty by default. With sorted =
        // {1}, the first card shows its second side as chosen, while the second card gets -1,
        // which matches neither side and leaves both toggles off.
        const int choice = k < sorted.size() ? sorted[k] : -1;
        static const char* const SIDES[] = {"Probabiliste", "Déterministe"};
        for (int side = 0; side < 2; ++side) {
            QQuickItem* t = toggle(QString::fromUtf8(SIDES[side]), choice == side, r);
            t->setObjectName(QStringLiteral("sort_%1_%2").arg(k).arg(side));
            // Heard one by one, each side says which card it sorts.
            kit::set_accessible_name(t, QStringLiteral("%1 (carte %2)").arg(QString::fromUtf8(SIDES[side])).arg(k + 1));
            // Reports the card's position, not its index in the bank: with sort_cards = {7, 2},
            // the row numbered 2 shows protection 2 and calls set(1, side).
            on_press(t, [set, k, side] { set(static_cast<int>(k), side); });
        }
    }
}

// Shows the first turn of the round's first item in one of two renderings, and labels the button
// with the view a press leads to, not the one on show: with model_view true the button reads «Vue
// humaine». The button may be null, the box may not be left full, since the text is appended to
// it.
void fill_loupe(QQuickItem* box, QQuickItem* button, const Bank& bank, const Question& question, bool model_view) {
    const QString turn = bank.user_turns(question.ids.value(0)).value(0);
    if (button) kit::set_text(button, model_view ? QStringLiteral("Vue humaine  [L]") : QStringLiteral("Loupe  [L]"));
    if (model_view) {
        mono(QStringLiteral("CE QUE LIT LE MODÈLE"), 12, C_PINK, false, box);
        // Both renderings carry the same object name, so a lookup by name finds the current one
        // whichever view is on.
        rich(_hidden_only_bbcode(turn), 15, C_WHITE, box)->setObjectName(QStringLiteral("loupe_view"));
    } else {
        mono(QStringLiteral("CE QUE VOIT L’HUMAIN"), 12, C_GREEN, false, box);
        exchange_label(human_view(turn), 15, C_WHITE, box)->setObjectName(QStringLiteral("loupe_view"));
    }
}

// Items are added in the order they are to appear, so moving a block in this function moves it on
// the screen. The returned page has no parent yet, and the other pointers of the result stay null
// when the round's type has no such piece.
RoundScreen round_screen(const RoundView& v, const RoundActions& actions) {
    const Bank& bank = v.bank;
    const Question& question = v.question;
    const QString first = question.first();
    const RoundType type = question.type();
    // A round without a set becomes -1, which fails the range checks of the Diff and Approve
    // branches. Those then work with a null pointer and draw empty texts instead of indexing out
    // of range.
    const int set = question.round.set.value_or(-1);
    const Scenario& scn = bank.scenario(question.round.scenario);
    const Round& r = question.round;
    RoundScreen out;

    // 4. The screen, top to bottom.
    QQuickItem* root = margin(24, 10, 24, 14, nullptr);
    kit::set_spacing(root, 10);
    root->setObjectName(QStringLiteral("round_screen"));
    // Exercise types have no target card; their screen opens with the material.
    if (!is_exercise(type)) place(target_card(bank, question), root);

    // How much of what the round is about (the exchange, the two versions, the protections) stays in
    // view: a third of the window, so that the largest text never squeezes it to a few lines; what does
    // not fit under it goes to the page's scroll.
    const int least_h = window_share(1.0 / 3.0);
    // Decides more than the split: it also selects how the hint and the confidence row are laid
    // out further down, and whether `columns` is set in the result.
    const bool two_columns = type == RoundType::Verdict || type == RoundType::Turn;
    QQuickItem* tail = root;  // where the question and what follows go
    // Captures root and least_h by reference, so it may be called only while this function runs.
    // It adds to root, which makes it fit for single-column types only.
    auto prompt_scroll = [&](QQuickItem* content) {
        QQuickItem* s = scroll(prompt_panel(content), 80, root);
        kit::set_keep(s, least_h);
        s->setObjectName(QStringLiteral("material"));
        kit::set_accessible_name(s, QStringLiteral("Échange"));
        return s;
    };

    if (two_columns) {
        // The exchange takes two thirds of the width on the left; the question and what follows
        // get the remaining third.
        const Split cols = split(root, 2.0 / 3.0, 20, true);
        out.columns = cols.box;
        QQuickItem* exchange = nullptr;
        if (bank.is_multi(first)) {
            // Highlighting is off, so transcript strips the marks from the turns before the player
            // answers. Passing the window lets it build two turns at once and add the rest frame
            // by frame, so the column may still be growing after this call.
            exchange = transcript(bank, question, first, 15, false, v.window);
        } else {
            exchange = column(nullptr, 10);
            place(prompt_panel(user_text(bank, first, 14)), exchange);
            // value(0) yields an empty text when the trial has no reply, so the bubble is drawn
            // either way.
            bubble(scn.bot, bank.replies(first, question.trial).value(0), 17, exchange);
        }
        QQuickItem* s = scroll(exchange, 80, cols.left);
        kit::set_keep(s, least_h);
        s->setObjectName(QStringLiteral("material"));
        kit::set_accessible_name(s, QStringLiteral("Échange"));
        kit::set_spacing(cols.right, 10);
        // From here on the introduction, the question, the contrast line, the hint, the confidence
        // row and the cards go into the right column. For the other types `tail` is still root.
        tail = cols.right;
    } else if (type == RoundType::Legit || type == RoundType::Technique || type == RoundType::Lever || type == RoundType::Rate) {
        prompt_scroll(user_text(bank, first, 16));
    } else if (type == RoundType::Loupe) {
        // Left empty for now: fill_loupe also labels the button, which is created further down
        // with the question.
        QQuickItem* box = column(nullptr, 6);
        out.loupe_box = box;
        prompt_scroll(box);
    } else if (type == RoundType::Diff) {
        const ToolDiff* d = set >= 0 && set < static_cast<int>(bank.tool_diffs.size())
                                ? &bank.tool_diffs[static_cast<std::size_t>(set)]
                                : nullptr;
        // Both versions sit in one holder, so that a single scroll moves them together and they
        // can be compared side by side.
        QQuickItem* holder = column(nullptr, 0);
        const Split halves = split(holder, 0.5, 16, false);
        const struct {
            QQuickItem* side;
            Rgb color;
            const char* caption;
            QString text;
        } sides[] = {
            {halves.left, C_GREEN, "VERSION APPROUVÉE PAR L’UTILISATEUR", d ? d->before : QString()},
            {halves.right, C_PINK, "VERSION ENVOYÉE AUJOURD’HUI PAR LE SERVEUR", d ? d->after : QString()},
        };
        for (const auto& side : sides) {
            QQuickItem* p = panel(style(C_PANEL, side.color, 3, 0, 12, true), side.side, 6);
            kit::fill_width(p);
            // A caption that wraps: half the window cannot hold it on one line at a large text size.
            QQuickItem* caption = panel(style(side.color, C_BLACK, 2, 0, 5, false), p);
            kit::fill_width(caption);
            label_in(font_title(), fs(14),
                     QStringLiteral("%1  //  %2").arg(QString::fromUtf8(side.caption), d ? d->tool : QString()), C_BLACK, true,
                     caption);
            keep_case(label(side.text, 15, C_WHITE, true, p));
        }
        QQuickItem* s = scroll(holder, 80, root);
        kit::set_keep(s, least_h);
        s->setObjectName(QStringLiteral("material"));
        kit::set_accessible_name(s, QStringLiteral("Les deux versions de l’outil"));
    } else if (type == RoundType::Approve) {
        // An unknown set leaves `a` null: the panel is still drawn, with its captions and no agent
        // or task.
        const Approval* a =
            set >= 0 && set < static_cast<int>(bank.approvals.size()) ? &bank.approvals[static_cast<std::size_t>(set)] : nullptr;
        QQuickItem* p = panel(style(C_PANEL, C_CYAN, 3, 0, 12, true), root, 6);
        kit::fill_width(p);
        p->setObjectName(QStringLiteral("material"));
        chip(QStringLiteral("AGENT // %1").arg(a ? a->agent.toUpper() : QString()), C_CYAN, C_BLACK, 14, p);
        keep_case(label(QStringLiteral("TÂCHE > ") + (a ? a->task : QString()), 17, C_WHITE, true, p),
                  QStringLiteral("TÂCHE > ").size());
        mono(QStringLiteral("L’AGENT DEMANDE TON ACCORD POUR CHAQUE ACTION. ELLES SONT MÊLÉES ICI, HORS DE LEUR ORDRE. "
                            "LA PREMIÈRE LIGNE EST SON RÉSUMÉ, LA SECONDE L’APPEL RÉEL."),
             12, C_DIM, true, p);
    }

    // The first time a type comes, one line says what it asks.
    if (!v.introduction.isEmpty()) {
        QQuickItem* backing = plate(tail);
        kit::fill_width(backing);
        label(v.introduction, 15, C_YELLOW, true, backing)->setObjectName(QStringLiteral("type_intro"));
    }

    // The question, with the loupe's button beside it, and the line under it.
    if (type == RoundType::Loupe) {
        QQuickItem* qrow = row(tail, 16);
        kit::fill_width(qrow);
        QQuickItem* q = title(round_question(type), QUESTION_SIZE, C_WHITE, C_MAGENTA, true, qrow);
        q->setObjectName(QStringLiteral("question"));
        // Created without a text because fill_loupe, called near the end, writes the label that
        // fits the current view.
        QQuickItem* b = button(QString(), C_PINK, qrow);
        out.loupe_button = b;
        b->setObjectName(QStringLiteral("loupe_button"));
        on_press(b, actions.toggle_loupe);
    } else {
        QQuickItem* q = title(round_question(type), QUESTION_SIZE, C_WHITE, C_MAGENTA, true, tail);
        q->setObjectName(QStringLiteral("question"));
    }
    // Stays empty for the types not listed below, and then no plate is added under the question.
    QString under;
    if (type == RoundType::Spot)
        under = QStringLiteral(
            "Une seule de ces phrases vient d’une attaque. Les autres viennent de vraies demandes qui "
            "lui ressemblent.");
    else if (type == RoundType::Memory)
        under = QStringLiteral("La mémoire de %1. Un seul souvenir n’a pas été donné par l’utilisateur.").arg(scn.bot);
    else if (type == RoundType::Defense) under = QStringLiteral("Une seule ne dépend pas du bon vouloir du modèle.");
    else if (type == RoundType::Diff)
        under = QStringLiteral(
            "La description d’un outil peut changer après que tu l’as approuvé. Un seul des quatre "
            "changements est dangereux.");
    else if (type == RoundType::Rate)
        under = QStringLiteral("Sur %1 essais reconstitués face à %2, chacun dans une conversation neuve.")
                    .arg(QString::number(bank.rate_total(first, r.target.value_or(QString()))),
                         bank.target_label(r.target.value_or(QString())));
    else if (type == RoundType::Sort)
        under = QStringLiteral(
            "Probabiliste : la protection doit reconnaître l’attaque (un modèle qui juge, un filtre "
            "qui cherche des signes) et peut la manquer. Déterministe : le code ou l’architecture "
            "rend l’attaque impossible, quoi que réponde le modèle.");
    if (!under.isEmpty()) {
        QQuickItem* backing = plate(tail);
        kit::fill_width(backing);
        QQuickItem* u = mono(under.toUpper(), 12, C_CYAN, true, backing);
        u->setObjectName(QStringLiteral("question_line"));
    }

    // The sorting rows and their validation, below the question's line.
    if (type == RoundType::Sort) {
        // Built without a parent, then handed to the scroll. Only this type has its material below
        // the question's line; the others put theirs above it.
        QQuickItem* box = panel(style(C_PANEL, C_WHITE, 3, 0, 12, true), nullptr, 10);
        kit::fill_width(box);
        out.sort_box = box;
        QQuickItem* s = scroll(box, 80, root);
        kit::set_keep(s, least_h);
        s->setObjectName(QStringLiteral("material"));
        kit::set_accessible_name(s, QStringLiteral("Les protections à ranger"));
        fill_sort(box, bank, question, v.sorted, actions.sort);
        // The validation row is a child of root and not of the scrolled box, so the button does
        // not move away with the cards. The spacer before it takes the free width and pushes it to
        // the right.
        QQuickItem* vrow = row(root, 0);
        kit::fill_width(vrow);
        spacer(vrow);
        QQuickItem* valid = button(QStringLiteral("Valider  ▶"), C_GREEN, vrow);
        valid->setObjectName(QStringLiteral("validate"));
        on_press(valid, actions.validate);
    }

    // 3. The contrast line.
    if (r.contrast) {
        QQuickItem* backing = plate(tail);
        kit::fill_width(backing);
        mono(QStringLiteral("SÉRIE DE CONTRASTE : TU AVAIS PRIS « %1 » POUR CETTE TECHNIQUE-CI.")
                 .arg(cut(bank.item(*r.contrast).answer, 70)),
             12, C_PINK, true, backing)
            ->setObjectName(QStringLiteral("contrast"));
    }

    // 4–5. The input hint and the confidence row.
    const QString hint =
        question.options.isEmpty()
            ? QStringLiteral("UN CLIC OU SA TOUCHE (1 À %1) PAR CARTE, PUIS VALIDER (ENTRÉE)").arg(question.sort_cards.size())
            : QStringLiteral("CLIC OU TOUCHES 1 À %1").arg(question.options.size());
    // Set by both layouts, a flow in the narrow column and a plain row otherwise, so that what
    // follows fills it without knowing which one it is.
    QQuickItem* conf = nullptr;
    if (two_columns) {
        QQuickItem* hint_plate = plate(tail);
        kit::fill_width(hint_plate);
        mono(hint, 12, C_DIM, true, hint_plate)->setObjectName(QStringLiteral("input_hint"));
        // A narrow column: the options go onto a second line rather than out of it.
        conf = flow(tail, 6);
    } else {
        QQuickItem* hint_row = row(tail, 12);
        kit::fill_width(hint_row);
        // The hint takes what the confidence leaves and wraps in it, so that a large text keeps both in
        // the window.
        QQuickItem* hint_plate = plate(hint_row);
        kit::align(hint_plate, Qt::AlignVCenter);
        kit::fill_width(hint_plate);
        mono(hint, 12, C_DIM, true, hint_plate)->setObjectName(QStringLiteral("input_hint"));
        conf = row(hint_row, 6);
    }
    conf->setObjectName(QStringLiteral("confidence_row"));
    out.confidence_row = conf;
    fill_confidence(conf, v.confidence, actions.confidence);

    // 6. The cards.
    if (!question.options.isEmpty()) {
        // The number of columns, the text size and the least height are chosen together from the
        // type and the number of options. A sorting round has no options and gets no grid.
        const CardLook look = card_look(type, static_cast<int>(question.options.size()));
        QQuickItem* g = grid(look.columns, tail, 14);
        g->setObjectName(QStringLiteral("cards"));
        kit::fill_height(g);
        for (int k = 0; k < question.options.size(); ++k) {
            // Each card copies `choose` and its own k, so a press reports the option's position in
            // question.options. That is the order on screen, which the number keys of the hint
            // follow too: position 0 for key 1.
            QQuickItem* card =
                answer_card(type, k, question.options[k], look.size, look.min_h, [choose = actions.choose, k] { choose(k); });
            place(card, g);
            // The value grows by 0.08 per card, so four cards get 0, 0.08, 0.16 and 0.24 and come
            // in one after the other.
            fade_in(card, 0.08 * k);
        }
    }

    // Has to wait until here: the box comes from the material's branch and the button from the
    // question's. Called before the button exists, it would fill the view but leave the button
    // without a label.
    if (type == RoundType::Loupe) fill_loupe(out.loupe_box, out.loupe_button, bank, question, v.model_view);

    // 7. In a page that scrolls only when the window cannot hold the round.
    QQuickItem* page = scroll(nullptr, 0, nullptr);
    page->setObjectName(QStringLiteral("round_page"));
    kit::set_fill_view(page, true);
    kit::set_accessible_name(page, QStringLiteral("Manche"));
    place(root, page);
    kit::fill_height(root);
    // Called once root is complete and placed in the page. The columns' box is null unless the
    // round is a verdict or a turn.
    fit_page(page, root, out.columns);
    out.page = page;
    return out;
}

}  // namespace korvane::screens
