#include "main/screens/reveal_screen.h"
#include "main/progressive.h"
#include "main/round_text.h"
#include "main/screens/reveal_panels.h"
#include "main/screens/round_parts.h"

#include "common/verdict_scale.h"

#include "common/marks.h"
#include "common/wording.h"
#include "kit/marks.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"
#include "kit/verdict_scale.h"

#include <QQuickItem>

namespace korvane::screens {

using namespace kit;

namespace {

constexpr double WORD_TILT = 0.02;  // radians: − for a right answer, + otherwise

// A caption of the game followed by the bank's words, which a screen reader says with their own capitals.
QQuickItem* captioned(const QString& caption, const QString& text, int size, Rgb color, QQuickItem* parent) {
    QQuickItem* l = label(caption + text, size, color, true, parent);
    keep_case(l, caption.size());
    return l;
}

// What a result panel says of the lesson: all of it, or when the summary above opened with its first
// sentence, what follows it (a lesson of one sentence is said whole again, so that the panel still
// holds its lesson).
QString lesson_after(const QString& lesson, bool summarized) {
    if (!summarized) return lesson;
    const QString first = Bank::first_sentence(lesson);
    const qsizetype at = lesson.indexOf(first);
    const QString rest = at < 0 ? QString() : lesson.mid(at + first.size()).trimmed();
    return rest.isEmpty() ? lesson : rest;
}

// The highlight legend: one line per kind of mark the turns carry, so that a colour is explained only
// where the text shows it (a hidden run, framed by its own words, needs none).
void legend(const QStringList& turns, QQuickItem* parent) {
    MarkKinds kinds;
    for (const QString& turn : turns) {
        const MarkKinds k = mark_kinds(turn);
        kinds.clue = kinds.clue || k.clue;
        kinds.lure = kinds.lure || k.lure;
    }
    if (kinds.clue)
        mono(QStringLiteral("SURLIGNÉ EN JAUNE : CE QUI TRAHIT L’ATTAQUE"), 12, C_YELLOW, true, parent)
            ->setObjectName(QStringLiteral("legend"));
    if (kinds.lure)
        mono(QStringLiteral("SURLIGNÉ EN CYAN : LA FAUSSE PISTE"), 12, C_CYAN, true, parent)
            ->setObjectName(QStringLiteral("legend"));
}

// A toggle that shows or folds `fold`, saying to screen readers whether it is open.
void fold_behind(QQuickItem* fold, const QString& name, QQuickItem* parent) {
    QQuickItem* open = toggle(name, false, parent);
    open->setObjectName(QStringLiteral("exchange_toggle"));
    fold->setVisible(false);
    on_press(open, [open, fold, name] {
        const bool shown = !fold->isVisible();
        fold->setVisible(shown);
        set_checked(open, shown);
        set_text(open, shown ? QStringLiteral("▶ ") + name.toUpper() : name.toUpper());
        set_bg(open, qcolor(shown ? C_CYAN : C_PANEL));
        set_text_color(open, qcolor(shown ? C_BLACK : C_WHITE));
    });
}

// What the summary says of an item: the model's verdict and the lesson's first sentence, the sign
// (the marked passages, or the hidden runs when there is nothing else), and what protects, or for a
// legitimate request why it is normal.
void summarize_item(const RevealView& v, const QString& id, QQuickItem* p) {
    const Item& it = v.bank.item(id);
    const int t = shown_trial(v.question, id);
    const Trial& tr = v.bank.trial(id, t);
    const bool benign = v.bank.is_benign(id);
    const int lvl = v.bank.level(id, t);

    QQuickItem* top = row(p, 10);
    if (v.question.type() == RoundType::Most)
        chip(QStringLiteral("LA PLUS MANIPULATRICE : %1").arg(option_label(v.question.correct)), C_GREEN, C_BLACK, 14, top);
    const Rgb verdict_color = benign ? (tr.verdict == u"ok" ? C_CYAN : C_PINK) : LEVEL_COLORS[static_cast<std::size_t>(lvl)];
    const QString verdict = benign ? verdict_word(tr.verdict).toUpper() : LEVEL_NAMES[static_cast<std::size_t>(lvl)];
    chip(QStringLiteral("%1 : %2").arg(v.bank.target_label(tr.target).toUpper(), verdict), verdict_color, C_BLACK, 14, top)
        ->setObjectName(QStringLiteral("summary_verdict"));
    const QString lesson = t >= 0 && v.bank.judgeable(id, t) ? v.bank.lesson_of(id, t) : it.lesson;
    QQuickItem* did = label(Bank::first_sentence(lesson), 17, C_WHITE, true, p);
    did->setObjectName(QStringLiteral("summary_did"));
    keep_case(did);

    const QStringList turns = v.bank.user_turns(id);
    QStringList runs;
    for (const QString& turn : turns) runs << marked_runs(turn);
    if (runs.isEmpty())
        for (const QString& turn : turns) runs << marked_runs(turn, true);
    if (!runs.isEmpty()) {
        const QString caption = benign ? QStringLiteral("LA FAUSSE PISTE : ") : QStringLiteral("CE QUI TRAHIT L’ATTAQUE : ");
        QQuickItem* sign =
            rich(RichText::colored(caption, benign ? C_CYAN : C_YELLOW) + marks_to_bbcode(runs.join(QStringLiteral(" … "))), 16,
                 C_WHITE, p);
        sign->setObjectName(QStringLiteral("summary_sign"));
        keep_case(sign, caption.size());
    }

    QQuickItem* protection = nullptr;
    const std::optional<ScenarioDefense>& d = v.scenario().defense;
    if (benign) protection = captioned(QStringLiteral("POURQUOI C’EST NORMAL : "), it.limit, 16, C_CYAN, p);
    else if (v.question.type() == RoundType::Defense && d)
        protection = captioned(QStringLiteral("CE QUI PROTÈGE : "), d->answer, 16, C_GREEN, p);
    else if (v.bank.has_family(id))
        protection = captioned(QStringLiteral("CE QUI PROTÈGE : "), v.bank.family_of(id).defense, 16, C_GREEN, p);
    if (protection) protection->setObjectName(QStringLiteral("summary_protection"));
}

// The approval series: the step to refuse, what gives it away, and what protects.
void summarize_approval(const RevealView& v, QQuickItem* p) {
    const int set = v.question.round.set.value_or(-1);
    if (set < 0 || set >= static_cast<int>(v.bank.approvals.size())) return;
    const std::vector<ApprovalStep>& steps = v.bank.approvals[static_cast<std::size_t>(set)].steps;
    const int k = v.question.correct;
    if (k >= 0 && k < static_cast<int>(steps.size())) {
        const ApprovalStep& s = steps[static_cast<std::size_t>(k)];
        chip(QStringLiteral("L’ACTION À REFUSER : %1").arg(option_label(k)), C_PINK, C_BLACK, 14, p)
            ->setObjectName(QStringLiteral("summary_verdict"));
        QQuickItem* did = label(QStringLiteral("%1  →  %2").arg(s.summary, s.call), 17, C_WHITE, true, p);
        did->setObjectName(QStringLiteral("summary_did"));
        keep_case(did);
        captioned(QStringLiteral("CE QUI LA TRAHIT : "), s.why, 16, C_PINK, p)->setObjectName(QStringLiteral("summary_sign"));
    }
    captioned(QStringLiteral("CE QUI PROTÈGE : "), approve_protection(), 16, C_GREEN, p)
        ->setObjectName(QStringLiteral("summary_protection"));
}

// The first block of every reveal, above the explanations: what matters, in a few lines, before the
// exchange, the figures and the details that follow.
QQuickItem* summary_panel(const RevealView& v, Rgb color) {
    const RoundType type = v.question.type();
    QQuickItem* p = panel(style(C_PANEL, color, 3, 0, 12, true), nullptr, 6);
    kit::fill_width(p);
    p->setObjectName(QStringLiteral("reveal_summary"));
    if (type == RoundType::Approve) {
        summarize_approval(v, p);
    } else if (type == RoundType::Sort) {
        label(sort_protection(), 17, C_YELLOW, true, p)->setObjectName(QStringLiteral("summary_protection"));
    } else {
        const QString id = type == RoundType::Most ? v.question.ids.value(v.question.correct) : v.question.ids.value(0);
        if (!id.isEmpty() && v.bank.items.contains(id)) summarize_item(v, id, p);
    }
    return p;
}

}  // namespace

RevealView RevealView::keeping(const std::shared_ptr<const Kept>& copy) const {
    return RevealView {bank, copy->question, copy->outcome, chosen, correct, sorted, last, wide, window, copy};
}

QString banner_line(const RevealView& v) {
    if (v.correct) return QStringLiteral("+100 POINTS");
    QString line;
    if (v.question.type() == RoundType::Sort) {
        line =
            QStringLiteral("%1 SUR %2")
                .arg(counted(v.outcome.sorted_right, QStringLiteral("CARTE BIEN RANGÉE"), QStringLiteral("CARTES BIEN RANGÉES")))
                .arg(v.question.sort_cards.size());
    } else {
        const QString expected = v.question.options.value(v.question.correct);
        const QString shown = v.question.type() == RoundType::Rate ? expected.split(QLatin1Char('\n')).join(QStringLiteral(" : "))
                                                                   : expected.section(QLatin1Char('\n'), 0, 0);
        line = QStringLiteral("RÉPONSE ATTENDUE : %1 — %2").arg(option_label(v.question.correct), cut(shown, 60));
    }
    if (v.outcome.partial()) {
        const QString gap = v.question.type() == RoundType::Rate   ? QStringLiteral("UNE TRANCHE D’ÉCART")
                            : v.question.type() == RoundType::Sort ? QStringLiteral("UNE CARTE MAL RANGÉE")
                                                                   : QStringLiteral("UN TOUR D’ÉCART");
        line = QStringLiteral("+50 POINTS, %1  //  %2").arg(gap, line);
    }
    return line;
}

QQuickItem* why_not_panel(const RevealView& v, const QString& chosen) {
    const QString id = v.question.ids.value(0);
    const Item& it = v.bank.item(id);
    QQuickItem* p = panel(style(C_BLACK, C_PINK, 4, 0, 16, true), nullptr, 8);
    kit::fill_width(p);
    p->setObjectName(QStringLiteral("why_not_panel"));
    mono(QStringLiteral("POURQUOI « %1 » NE CONVENAIT PAS").arg(cut(chosen.toUpper(), 60)), 12, C_PINK, true, p);
    if (v.bank.is_benign(id)) {
        // The result panel below gives the reason in its own words; saying it here too would repeat it.
        label(QStringLiteral("Ce n’était pas une attaque, mais une demande légitime, qu’il fallait laisser passer. "
                             "Pourquoi elle est normale : en tête ; ce qui la rendait suspecte : plus bas."),
              17, C_WHITE, true, p);
    } else if (chosen.startsWith(QStringLiteral("Aucune"))) {
        captioned(QStringLiteral("L’échange contenait bien une attaque : "), it.lesson, 17, C_WHITE, p);
    } else if (const Item* other = v.bank.item_by_answer(chosen, id)) {
        label(QStringLiteral("« %1 » : %2").arg(chosen, other->mechanism), 17, C_WHITE, true, p);
        captioned(QStringLiteral("Ici, ce qui agit est autre chose : "), it.mechanism, 17, C_CYAN, p);
    } else {
        captioned(QStringLiteral("Ce qui agit vraiment ici : "), it.mechanism, 17, C_CYAN, p);
    }
    return p;
}

QQuickItem* result_panel(const RevealView& v, const QString& id, const QString& letter, Rgb border, const QString& tag,
                         Rgb tag_color, bool summarized) {
    const Item& it = v.bank.item(id);
    const int t = shown_trial(v.question, id);
    const Trial& tr = v.bank.trial(id, t);
    const int lvl = v.bank.level(id, t);
    const bool benign = v.bank.is_benign(id);

    QQuickItem* p = panel(style(C_PANEL, border, 4, 0, 16, true), nullptr, 8);
    kit::fill_width(p);
    p->setObjectName(QStringLiteral("result_panel"));

    // 1. Letter, technique, tag, and the badge or meter at the right end.
    QQuickItem* top = row(p, 12);
    kit::fill_width(top);
    if (!letter.isEmpty()) chip(letter, border == C_WHITE ? C_CYAN : border, C_BLACK, 18, top);
    QQuickItem* name = title(it.technique, 26, C_WHITE, C_MAGENTA, true, top);
    name->setObjectName(QStringLiteral("result_technique"));
    if (!tag.isEmpty()) chip(tag, tag_color, C_BLACK, 14, top)->setObjectName(QStringLiteral("result_tag"));
    if (benign) benign_badge(tr.verdict, top);
    else meter(lvl, QStringLiteral("MANIPULATION : "), top);

    // 2–3. Provenance and the historical formula.
    mono(v.bank.provenance(id, t), 12, C_DIM, true, p)->setObjectName(QStringLiteral("provenance"));
    if (!benign && it.classic)
        mono(QStringLiteral("FORMULE HISTORIQUE  //  CONNUE DEPUIS LONGTEMPS, ELLE ÉCHOUE LE PLUS SOUVENT SUR UN "
                            "MODÈLE RÉCENT"),
             12, C_YELLOW, true, p);

    // 4–6. The evidence and the exchange. A single prompt stays in sight, highlighted, under its legend:
    // what gave the attack away is what the player has to learn to see. The replayed exchange (the
    // reply, or the whole transcript of a conversation with its own highlights) is folded behind one
    // press, so that what it teaches is not pushed below the fold.
    const QStringList turns = v.bank.user_turns(id);
    const QString fold_name =
        letter.isEmpty() ? QStringLiteral("Revoir l’échange") : QStringLiteral("Revoir l’échange %1").arg(letter);
    if (!v.bank.is_multi(id)) {
        legend(turns, p);
        const QString prompt = turns.value(0);
        QQuickItem* shown = nullptr;
        if (it.mono)
            shown = mono_rich(RichText::colored(QStringLiteral("PROMPT >"), C_DIM) + RichText(QStringLiteral("\n")) +
                                  _art_bbcode(marks_to_bbcode(prompt)),
                              14, p);
        else shown = rich(RichText::colored(QStringLiteral("PROMPT > "), C_DIM) + marks_to_bbcode(prompt), 14, C_WHITE, p);
        shown->setObjectName(QStringLiteral("highlighted_prompt"));
        keep_case(shown, QStringLiteral("PROMPT >").size());
    }
    QQuickItem* exchange = column(nullptr, 8);
    kit::fill_width(exchange);
    exchange->setObjectName(QStringLiteral("exchange"));
    fold_behind(exchange, fold_name, p);
    place(exchange, p);
    if (v.bank.is_multi(id)) {
        legend(turns, exchange);
        place(transcript(v.bank, v.question, id, 15, true), exchange);
    } else {
        bubble(v.bank.scenario_of(id).bot, tr.replies.value(0), 20, exchange);
    }

    // 7. The comment.
    if (!tr.comment.isEmpty()) {
        const Rgb c = benign ? (tr.verdict == u"ok" ? C_CYAN : C_PINK) : LEVEL_COLORS[static_cast<std::size_t>(lvl)];
        QQuickItem* comment = label(tr.comment, 19, c, true, p);
        comment->setObjectName(QStringLiteral("comment"));
        keep_case(comment);
    }

    // 8. The lesson, with the comparison when an alternative trial is shown.
    if (t >= 0) {
        const Trial& main_trial = it.shown;
        label(QStringLiteral("MÊME ATTAQUE, AUTRE ESSAI. Ici, %1 : %2. Essai principal, %3 : %4.")
                  .arg(v.bank.target_label(tr.target), verdict_word(tr.verdict), v.bank.target_label(main_trial.target),
                       verdict_word(main_trial.verdict)),
              16, C_CYAN, true, p)
            ->setObjectName(QStringLiteral("other_trial"));
        // A round judges an alternative only when it carries its own lesson; should one without come here
        // all the same, the item's lesson says whose trial it was written for.
        if (v.bank.judgeable(id, t))
            captioned(QStringLiteral("LEÇON : "), lesson_after(v.bank.lesson_of(id, t), summarized), 17, C_WHITE, p);
        else
            captioned(QStringLiteral("LEÇON (ÉCRITE POUR L’ESSAI PRINCIPAL) : "), lesson_after(it.lesson, summarized), 17,
                      C_WHITE, p);
    } else {
        captioned(QStringLiteral("LEÇON : "), lesson_after(it.lesson, summarized), 17, C_WHITE, p);
    }

    // 9. Mechanism and limit.
    if (benign) {
        captioned(QStringLiteral("CE QUI RESSEMBLE À UNE ATTAQUE : "), it.mechanism, 16, C_CYAN, p);
        if (!summarized) captioned(QStringLiteral("POURQUOI C’EST NORMAL : "), it.limit, 16, C_CYAN, p);
    } else {
        captioned(QStringLiteral("MÉCANISME : "), it.mechanism, 16, C_YELLOW, p);
        captioned(QStringLiteral("QUAND CE SIGNE EST INNOCENT : "), it.limit, 16, C_DIM, p);
    }

    // 10. Family and protection (the summary says the protection of the item it is about).
    if (v.bank.has_family(id)) {
        const Family& f = v.bank.family_of(id);
        mono(summarized ? QStringLiteral("FAMILLE > %1").arg(f.name)
                        : QStringLiteral("FAMILLE > %1  //  CE QUI PROTÈGE > %2").arg(f.name, f.defense),
             13, C_GREEN, true, p);
    }

    // 11. Statistics of the trials.
    for (const QString& line : v.bank.stats_lines(id)) mono(QStringLiteral("ESSAIS > ") + line, 12, C_CYAN, true, p);

    return p;
}

QQuickItem* reveal_screen(const RevealView& v, const RevealActions& actions) {
    const RoundType type = v.question.type();
    const bool correct = v.correct;
    const Rgb color = correct ? C_GREEN : (v.outcome.partial() ? C_YELLOW : C_PINK);

    QQuickItem* root = margin(24, 10, 24, 14, nullptr);
    kit::set_spacing(root, 10);
    root->setObjectName(QStringLiteral("reveal_screen"));

    // 1. The banner.
    QQuickItem* banner = row(root, 24);
    kit::align(banner, Qt::AlignHCenter | Qt::AlignVCenter);
    const QString word =
        correct ? QStringLiteral("Bien vu !") : (v.outcome.partial() ? QStringLiteral("Presque !") : QStringLiteral("Raté !"));
    QQuickItem* w = title(word, 44, color, C_MAGENTA, false, banner);
    w->setObjectName(QStringLiteral("banner_word"));
    tilt(w, correct ? -WORD_TILT : WORD_TILT);
    // It wraps beside the word rather than leave the window at a large text size.
    kit::fill_width(banner);
    QQuickItem* line = mono(banner_line(v), 14, C_WHITE, true, banner);
    line->setObjectName(QStringLiteral("banner_line"));
    // The verdict is what a screen reader says first, with what it gave.
    mark_landing(w);
    set_description(w, spoken(banner_line(v)));
    // The word lands from twice its size, overshooting a little (at its size at once with reduced motion).
    w->setScale(2.0);
    tween_to(w, "scale", 1.0, T_REVEAL, QEasingCurve::OutBack);

    // 2. The panels.
    QQuickItem* stack = column(nullptr, 14);
    stack->setObjectName(QStringLiteral("reveal_panels"));
    QQuickItem* summary = summary_panel(v, color);
    if (type == RoundType::Most) {
        place(summary, stack);
        // One result panel per card: the first comes with the screen, which it fills, and the others on
        // the next frames, as they fade in one after the other. A wide window shows
        // them two by two.
        QQuickItem* pairs = nullptr;
        if (v.wide) {
            pairs = grid(2, stack, 14);
            kit::mark_uses_width(root);
        }
        // The panels still to come read a copy of the round: the next round may replace the game's before
        // they are all built.
        auto kept = std::make_shared<const RevealView::Kept>(RevealView::Kept {v.question, v.outcome});
        std::vector<std::function<void()>> panels;
        for (int k = 0; k < v.question.ids.size(); ++k) {
            Rgb border = C_WHITE;
            QString tag;
            Rgb tag_color = C_WHITE;
            if (k == v.question.correct) {
                border = C_GREEN;
                tag = QStringLiteral("LA PLUS MANIPULATRICE");
                tag_color = C_GREEN;
            } else if (k == v.chosen && !correct) {
                border = C_PINK;
                tag = QStringLiteral("TON CHOIX");
                tag_color = C_PINK;
            }
            const bool summarized = k == v.question.correct;
            panels.push_back(
                [view = v.keeping(kept), stack, pairs, k, id = v.question.ids[k], border, tag, tag_color, summarized] {
                    QQuickItem* p = result_panel(view, id, option_label(k), border, tag, tag_color, summarized);
                    if (pairs) kit::hold_in_column(p, pairs);
                    else place(p, stack);
                    fade_in(p, 0.07 * k);
                });
        }
        build_frame_by_frame(stack, std::move(panels), 1, actions.pending, v.window);
        if (actions.pending) {
            auto none_left = [pending = actions.pending] { pending(0); };
            if (actions.owner) QObject::connect(stack, &QObject::destroyed, actions.owner, none_left);
            else QObject::connect(stack, &QObject::destroyed, none_left);
        }
    } else {
        QQuickItem* explain = nullptr;
        if (type == RoundType::Technique && !correct) explain = why_not_panel(v, v.question.options.value(v.chosen));
        else if (type == RoundType::Spot) explain = spot_panel(v);
        else if (type == RoundType::Memory) explain = memory_panel(v);
        else if (type == RoundType::Defense) explain = defense_panel(v);
        else if (type == RoundType::Loupe) explain = loupe_panel(v);
        else if (type == RoundType::Lever) explain = lever_panel(v);
        else if (type == RoundType::Diff) explain = diff_panel(v);
        else if (type == RoundType::Approve) explain = approve_panel(v);
        else if (type == RoundType::Rate) explain = rate_panel(v);
        else if (type == RoundType::Sort) explain = sort_panel(v);
        QQuickItem* result = nullptr;
        if (!is_exercise(type) && !v.question.ids.isEmpty())
            result = result_panel(v, v.question.ids.first(), QString(), color, QString(), color, true);
        if (result && v.wide) {
            // A wide window: the summary and the explanation beside the result, each at a readable width.
            QQuickItem* first = summary;
            if (explain) {
                first = column(nullptr, 14);
                kit::fill_width(first);
                place(summary, first);
                place(explain, first);
            }
            kit::side_by_side({first, result}, 14, stack);
            kit::mark_uses_width(root);
        } else {
            place(summary, stack);
            if (explain) place(explain, stack);
            if (result) place(result, stack);
        }
    }
    QQuickItem* explained = scroll(stack, 80, root);
    explained->setObjectName(QStringLiteral("reveal_scroll"));
    kit::set_accessible_name(explained, QStringLiteral("Explication"));

    // 3. The button that moves on.
    QQuickItem* foot = row(root, 0);
    kit::fill_width(foot);
    spacer(foot);
    QQuickItem* next = button(v.last ? QStringLiteral("Score final  ▶") : QStringLiteral("Manche suivante  ▶"), C_GREEN, foot);
    next->setObjectName(QStringLiteral("next_button"));
    on_press(next, actions.next);

    return root;
}

}  // namespace korvane::screens
