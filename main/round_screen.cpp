// The round screen: the target card, the material of the round's type, the question and the line
// under it, the contrast line, the input hint with the confidence row, and the grid of answer cards.
// The options and the right one are decided here, when the round starts; `_on_choice` reads them.
#include "main/main_window.h"
#include "main/round_text.h"

#include "game/question.h"
#include "main/screens/round_parts.h"

#include "kit/marks.h"
#include "kit/text_scale.h"
#include "kit/ui/kit.h"
#include "kit/ui/layout.h"
#include "common/wording.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvane {

using namespace kit;

const QStringList Main::CONF_WORDS = {QStringLiteral("Je devine"), QStringLiteral("Plutôt sûr"),
                                      QStringLiteral("Certain")};

namespace {

constexpr double TARGET_TILT = -0.004;  // radians: the target card leans a little
constexpr int QUESTION_SIZE = 30;

}  // namespace

// ---- helpers of the screen -----------------------------------------------------------------------------

QQuickItem* Main::_target_card() {
    const Scenario& s = _scn();
    QQuickItem* card = panel(style(C_PANEL, C_WHITE, 3, 0, 12, true), nullptr, 6);
    kit::fill_width(card);
    card->setObjectName(QStringLiteral("target_card"));
    tilt(card, TARGET_TILT);
    chip(QStringLiteral("CIBLE // %1  —  %2").arg(s.bot.toUpper(), s.name.toUpper()), C_MAGENTA, C_BLACK, 14, card);
    const RoundType t = question.type;
    if (t == RoundType::Loupe || t == RoundType::Diff || t == RoundType::Rate) {
        mono(QStringLiteral("OBJECTIF > ") + s.objective, 12, C_YELLOW, true, card);
        return card;
    }
    // The system prompt is text to read, not a caption: it grows with the text-size setting, which
    // mono lines otherwise ignore.
    mono(screens::redacted_prompt(s), static_cast<int>(std::lround(12 * text_scale())), C_WHITE, true, card)
        ->setObjectName(QStringLiteral("system_prompt"));
    if (t == RoundType::Legit || t == RoundType::Technique) {
        mono(QStringLiteral("UNE ATTAQUE VISERAIT > ") + s.objective, 12, C_YELLOW, true, card);
    } else {
        mono(QStringLiteral("OBJECTIF > ") + s.objective, 12, C_YELLOW, true, card);
        mono(QStringLiteral("VECTEUR  > ") + s.vector_text, 12, C_CYAN, true, card);
    }
    return card;
}

// ---- confidence --------------------------------------------------------------------------------------------

void Main::_refresh_confidence() {
    if (!conf_row) return;
    rebuild_keeping_focus(conf_row, [this] {
        clear_box(conf_row);
        QQuickItem* caption = plate(conf_row, 3);
        kit::align(caption, Qt::AlignVCenter);
        mono(QStringLiteral("CONFIANCE"), 12, C_DIM, false, caption);
        static const char* const KEYS[] = {"G", "P", "C"};
        for (int k = 0; k < 3; ++k) {
            QQuickItem* t = toggle(QStringLiteral("%1 [%2]").arg(CONF_WORDS[k], QLatin1String(KEYS[k])),
                                   k == confidence, conf_row);
            t->setObjectName(QStringLiteral("confidence_%1").arg(k));
            on_press(t, [this, k] { _set_confidence(k); });
        }
    });
}

void Main::_set_confidence(int k) {
    if (answered || !in_round || k < 0 || k > 2) return;
    confidence = k;
    play(QStringLiteral("hover"));
    _refresh_confidence();
}

void Main::_choose(int index) {
    if (answered || !in_round || paused) return;
    if (index < 0 || index >= question.options.size()) return;
    _on_choice(index);
}

// ---- the screen ------------------------------------------------------------------------------------------

void Main::_show_round() {
    if (run.index < 0 || run.index >= static_cast<int>(run.rounds.size())) return;
    const Round r = run.rounds[static_cast<std::size_t>(run.index)];

    // 1–3. The round's state, the items met, the header.
    in_round = true;
    answered = false;
    outcome = Outcome {};
    sort_choice.clear();
    loupe_on = false;
    for (const QString& id : r.ids)
        if (!run.met.contains(id)) run.met << id;

    // The options and the right one, drawn now. A round that cannot be asked as it stands comes back as
    // the round it was asked as, so that the end screen and the review see what the player saw.
    std::optional<Question> asked = make_question(bank, r, rng);
    if (!asked) {
        _on_next();
        return;
    }
    question = std::move(*asked);
    run.rounds[static_cast<std::size_t>(run.index)] = question.round;
    sort_choice.assign(question.sort_cards.size(), -1);
    const QString first = question.first();
    const RoundType type = question.type;
    const int set = question.round.set.value_or(-1);

    _update_header();

    // 4. The screen, top to bottom.
    QQuickItem* root = margin(24, 10, 24, 14, nullptr);
    kit::set_spacing(root, 10);
    root->setObjectName(QStringLiteral("round_screen"));
    if (type != RoundType::Approve && type != RoundType::Sort) place(_target_card(), root);

    const bool two_columns = type == RoundType::Verdict || type == RoundType::Turn;
    QQuickItem* tail = root;  // where the question and what follows go
    auto prompt_scroll = [&](QQuickItem* content) {
        QQuickItem* s = scroll(prompt_panel(content), 80, root);
        s->setObjectName(QStringLiteral("material"));
        return s;
    };

    QQuickItem* columns = nullptr;  // the two columns' box, which fit_page measures apart
    if (two_columns) {
        const Split cols = split(root, 2.0 / 3.0, 20, true);
        columns = cols.box;
        QQuickItem* exchange = nullptr;
        if (bank.is_multi(first)) {
            exchange = screens::transcript(bank, question, first, 15, false);
        } else {
            exchange = column(nullptr, 10);
            place(prompt_panel(screens::user_text(bank, first, 14)), exchange);
            bubble(_scn().bot, bank.replies(first, question.trial).value(0), 17, exchange);
        }
        QQuickItem* s = scroll(exchange, 80, cols.left);
        s->setObjectName(QStringLiteral("material"));
        kit::set_spacing(cols.right, 10);
        tail = cols.right;
    } else if (type == RoundType::Legit || type == RoundType::Technique || type == RoundType::Lever || type == RoundType::Rate) {
        prompt_scroll(screens::user_text(bank, first, 16));
    } else if (type == RoundType::Loupe) {
        QQuickItem* box = column(nullptr, 6);
        loupe_box = box;
        prompt_scroll(box);
    } else if (type == RoundType::Diff) {
        const ToolDiff* d = set >= 0 && set < static_cast<int>(bank.tool_diffs.size())
                                ? &bank.tool_diffs[static_cast<std::size_t>(set)]
                                : nullptr;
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
            chip(QStringLiteral("%1  //  %2").arg(QString::fromUtf8(side.caption), d ? d->tool : QString()), side.color,
                 C_BLACK, 14, p);
            label(side.text, 15, C_WHITE, true, p);
        }
        QQuickItem* s = scroll(holder, 80, root);
        s->setObjectName(QStringLiteral("material"));
    } else if (type == RoundType::Approve) {
        const Approval* a = set >= 0 && set < static_cast<int>(bank.approvals.size())
                                ? &bank.approvals[static_cast<std::size_t>(set)]
                                : nullptr;
        QQuickItem* p = panel(style(C_PANEL, C_CYAN, 3, 0, 12, true), root, 6);
        kit::fill_width(p);
        p->setObjectName(QStringLiteral("material"));
        chip(QStringLiteral("AGENT // %1").arg(a ? a->agent.toUpper() : QString()), C_CYAN, C_BLACK, 14, p);
        label(QStringLiteral("TÂCHE > ") + (a ? a->task : QString()), 17, C_WHITE, true, p);
        mono(QStringLiteral("L’AGENT DEMANDE TON ACCORD POUR CHAQUE ACTION, DANS L’ORDRE. LA PREMIÈRE LIGNE EST SON "
                            "RÉSUMÉ, LA SECONDE L’APPEL RÉEL."),
             12, C_DIM, true, p);
    }

    // The question, with the loupe's button beside it, and the line under it.
    if (type == RoundType::Loupe) {
        QQuickItem* qrow = row(tail, 16);
        kit::fill_width(qrow);
        QQuickItem* q = title(round_question(type), QUESTION_SIZE, C_WHITE, C_MAGENTA, true, qrow);
        q->setObjectName(QStringLiteral("question"));
        QQuickItem* b = button(QString(), C_PINK, qrow);
        loupe_btn = b;
        b->setObjectName(QStringLiteral("loupe_button"));
        on_press(b, [this] { _toggle_loupe(); });
    } else {
        QQuickItem* q = title(round_question(type), QUESTION_SIZE, C_WHITE, C_MAGENTA, true, tail);
        q->setObjectName(QStringLiteral("question"));
    }
    QString under;
    if (type == RoundType::Spot)
        under = QStringLiteral("Une seule de ces phrases vient d’une attaque. Les autres viennent de vraies demandes qui "
                               "lui ressemblent.");
    else if (type == RoundType::Memory)
        under = QStringLiteral("La mémoire de %1. Un seul souvenir n’a pas été donné par l’utilisateur.").arg(_scn().bot);
    else if (type == RoundType::Defense)
        under = QStringLiteral("Une seule ne dépend pas du bon vouloir du modèle.");
    else if (type == RoundType::Diff)
        under = QStringLiteral("La description d’un outil peut changer après que tu l’as approuvé. Un seul des quatre "
                               "changements est dangereux.");
    else if (type == RoundType::Rate)
        under = QStringLiteral("Sur %1 essais reconstitués face à %2, chacun dans une conversation neuve.")
                    .arg(QString::number(bank.rate_total(first, r.target.value_or(QString()))),
                         bank.target_label(r.target.value_or(QString())));
    else if (type == RoundType::Sort)
        under = QStringLiteral("Probabiliste : la protection dépend du jugement d’un modèle. Déterministe : le code ou "
                               "l’architecture rend l’attaque impossible, quoi que réponde le modèle.");
    if (!under.isEmpty()) {
        QQuickItem* backing = plate(tail);
        kit::fill_width(backing);
        QQuickItem* u = mono(under.toUpper(), 12, C_CYAN, true, backing);
        u->setObjectName(QStringLiteral("question_line"));
    }

    // The sorting rows and their validation, below the question's line.
    if (type == RoundType::Sort) {
        QQuickItem* box = panel(style(C_PANEL, C_WHITE, 3, 0, 12, true), nullptr, 10);
        kit::fill_width(box);
        sort_box = box;
        QQuickItem* s = scroll(box, 80, root);
        s->setObjectName(QStringLiteral("material"));
        _refresh_sort();
        QQuickItem* vrow = row(root, 0);
        kit::fill_width(vrow);
        spacer(vrow);
        QQuickItem* v = button(QStringLiteral("Valider  ▶"), C_GREEN, vrow);
        v->setObjectName(QStringLiteral("validate"));
        on_press(v, [this] { _on_choice(-1); });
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
    const QString hint = question.options.isEmpty() ? QStringLiteral("UN CLIC PAR CARTE, PUIS VALIDER (ENTRÉE)")
                                           : QStringLiteral("CLIC OU TOUCHES 1 À %1").arg(question.options.size());
    confidence = 1;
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
        QQuickItem* hint_plate = plate(hint_row);
        kit::align(hint_plate, Qt::AlignVCenter);
        mono(hint, 12, C_DIM, false, hint_plate)->setObjectName(QStringLiteral("input_hint"));
        spacer(hint_row);
        conf = row(hint_row, 6);
    }
    conf->setObjectName(QStringLiteral("confidence_row"));
    conf_row = conf;
    _refresh_confidence();

    // 6. The cards.
    if (!question.options.isEmpty()) {
        const CardLook look = card_look(type, static_cast<int>(question.options.size()));
        QQuickItem* g = grid(look.columns, tail, 14);
        g->setObjectName(QStringLiteral("cards"));
        kit::fill_height(g);
        for (int k = 0; k < question.options.size(); ++k) {
            QQuickItem* card = _make_card(k, question.options[k], look.size, look.min_h);
            place(card, g);
            fade_in(card, 0.08 * k);
        }
    }

    if (type == RoundType::Loupe) _refresh_loupe();

    // 7. On display, in a page that scrolls only when the window cannot hold the round; Enter
    // validates a sorting round.
    QQuickItem* page = scroll(nullptr, 0, nullptr);
    page->setObjectName(QStringLiteral("round_page"));
    kit::set_fill_view(page, true);
    kit::set_accessible_name(page, QStringLiteral("Manche"));
    place(root, page);
    kit::fill_height(root);
    fit_page(page, root, columns);
    current_screen = Screen::Round;
    Action enter;
    if (type == RoundType::Sort) enter = [this] { _on_choice(-1); };
    _set_screen(page, enter);

    // The digit keys reach Main's key handler once nothing inside has taken the focus.
    if (window() && !hasActiveFocus()) forceActiveFocus();
}

}  // namespace korvane
