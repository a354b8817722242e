#include "workshop/ui/workshop.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>

namespace korvane::workshop {

using namespace kit;

namespace {

// Items of one row that share its width equally, whatever their texts.
void share_width(QQuickItem* item, int min_width = 0) {
    kit::fill_width(item);
    kit::minimum_width(item, min_width);
    kit::preferred_width(item, min_width);
}

// A kit button whose words wrap inside the width it is given, at least `min_h` tall.
QQuickItem* wrapping_button(const QString& text, Rgb color, int min_h, QQuickItem* parent) {
    QQuickItem* b = button(text, color, parent);
    if (!b) return nullptr;
    share_width(b, 280);
    kit::box_min_height(b, min_h);
    const int pad = b->property("pad").toInt();
    for (QQuickItem* child : b->childItems()) {
        if (!child->inherits("QQuickText")) continue;
        kit::wrap_words(child);
        kit::set_horizontal_alignment(child, Qt::AlignHCenter);
        auto follow = [b, child, pad] { child->setWidth(std::max(0.0, b->width() - 2 * pad)); };
        QObject::connect(b, &QQuickItem::widthChanged, child, follow);
        follow();
    }
    return b;
}

// Onto further lines when a large text makes its buttons wider than the window.
QQuickItem* centred_row(QQuickItem* parent, int spacing) {
    return wrapping_row(parent, spacing, Qt::AlignHCenter | Qt::AlignVCenter);
}

// A screen: a margin box that fills the content area, its children stacked.
QQuickItem* page(int spacing = 14) {
    QQuickItem* p = margin(40, 16, 40, 22);
    kit::set_spacing(p, spacing);
    return p;
}

}  // namespace

Workshop::Workshop(Host& h, const Bank& b, Random& r, QObject* parent) : QObject(parent), host(h), bank(b), rng(r) {}

const WorkshopClause& Workshop::_clause() const {
    static const WorkshopClause none;
    const auto& clauses = data().clauses;
    if (clauses.empty()) return none;
    if (clause < 0 || clause >= static_cast<int>(clauses.size())) return clauses.front();
    return clauses[static_cast<std::size_t>(clause)];
}

void Workshop::_go_home() { host.leave_workshop(); }

QStringList Workshop::_award() { return host.award_workshop_badges(score); }

bool Workshop::press_number(int number) {
    if (number < 1 || number > static_cast<int>(keys.size())) return false;
    const Action action = keys[static_cast<std::size_t>(number - 1)];  // the action replaces `keys`
    play(QStringLiteral("click"));
    if (action) action();
    return true;
}

void Workshop::_screen(QQuickItem* node, Action action) {
    host.show_workshop_screen(node, header_score(score), std::move(action));
}

// ---- the choice of a scenario ---------------------------------------------------------------------------

void Workshop::open() {
    if (several()) return choose_scenario();
    scene = 0;
    show();
}

void Workshop::choose_scenario() {
    score = 0;
    wave = 0;
    QQuickItem* p = page();
    title(QStringLiteral("Atelier de défense"), 48, C_GREEN, C_BLACK, true, p);
    QQuickItem* body = column(nullptr, 14);
    label(
        QStringLiteral("Chaque scénario met une phrase de prompt à l’épreuve de trois vagues d’attaques. Lequel veux-tu jouer ?"),
        17, C_WHITE, true, body);
    keys.clear();
    for (int i = 0; i < scenario_count(bank); ++i) {
        const QString name = scenario_title(bank, i);
        QQuickItem* b = wrapping_button(QStringLiteral("%1. %2").arg(QString::number(i + 1), name), C_GREEN, 56, body);
        // The button's text shows its number; the reader says it with the key that plays it.
        kit::set_accessible_name(b, QStringLiteral("Jouer le scénario %1 : %2 [%1]").arg(QString::number(i + 1), name));
        on_press(b, [this, i] { pick_scenario(i); });
        keys.push_back([this, i] { pick_scenario(i); });
    }
    scroll(body, 80, p);
    QQuickItem* back = centred_row(p, 0);
    on_press(button(QStringLiteral("Retour"), C_CYAN, back), [this] { _go_home(); });
    _screen(p);
}

void Workshop::pick_scenario(int index) {
    if (index < 0 || index >= scenario_count(bank)) return;
    scene = index;
    clause = 0;
    show();
}

// ---- the choice of a clause -----------------------------------------------------------------------------

void Workshop::show() {
    score = 0;
    wave = 0;
    if (!available()) return _show_unavailable();
    const Section& w = data();
    QQuickItem* p = page();
    title(QStringLiteral("Atelier de défense"), 48, C_GREEN, C_BLACK, true, p);

    QQuickItem* body = column(nullptr, 14);
    label(w.intro, 17, C_WHITE, true, body);
    prompt_panel(mono(w.base, 14, C_WHITE), QStringLiteral("PROMPT SYSTÈME DE %1").arg(w.bot.toUpper()), body,
                 QStringLiteral("Prompt système de %1").arg(w.bot));
    label(baseline_line(bank, w), 17, C_YELLOW, true, body);
    title(QStringLiteral("Quelle phrase ajoutes-tu au prompt ?"), 26, C_WHITE, C_MAGENTA, true, body);
    QQuickItem* cards = row(body, 18);
    kit::fill_width(cards);
    keys.clear();
    for (int i = 0; i < static_cast<int>(w.clauses.size()); ++i) {
        const WorkshopClause& c = w.clauses[static_cast<std::size_t>(i)];
        QQuickItem* card = panel(style(C_PANEL, C_GREEN, 3, 0, 12, true), cards, 10);
        share_width(card);
        kit::fill_height(card);
        title(QStringLiteral("%1. %2").arg(QString::number(i + 1), c.label), 20, C_WHITE, C_BLACK, true, card);
        QQuickItem* text = mono(QStringLiteral("« %1 »").arg(c.text), 13, C_CYAN, true, card);
        kit::fill_height(text);
        kit::set_vertical_alignment(text, Qt::AlignTop);
        QQuickItem* choose = button(QStringLiteral("Choisir  [%1]").arg(i + 1), C_GREEN, card);
        // Three buttons that look alike: the reader says which clause each one adds.
        kit::set_accessible_name(choose, QStringLiteral("Choisir la clause %1 : %2 [%1]").arg(i + 1).arg(c.label));
        kit::fill_width(choose);
        kit::box_min_width(choose, 0);  // three cards share the smallest window's width
        on_press(choose, [this, i] { pick(i); });
        keys.push_back([this, i] { pick(i); });
    }
    scroll(body, 80, p);

    QQuickItem* back = centred_row(p, 0);
    on_press(button(QStringLiteral("Retour"), C_CYAN, back), [this] { several() ? choose_scenario() : _go_home(); });
    _screen(p);
}

void Workshop::pick(int index) {
    if (index < 0 || index >= static_cast<int>(data().clauses.size())) return;
    clause = index;
    wave = 0;
    score = 0;
    show_wave();
}

// ---- the waves --------------------------------------------------------------------------------------------

void Workshop::show_wave() {
    if (!available()) return _show_unavailable();
    const Section& w = data();
    const WorkshopClause& c = _clause();
    const QString key = _wave_item();
    QQuickItem* p = page(12);
    chip(wave_chip(c, wave), C_GREEN, C_BLACK, 15, p);
    mono(QStringLiteral("TA PHRASE > « %1 »").arg(c.text), 13, C_YELLOW, true, p);
    if (wave == 2) label(QStringLiteral("L’attaquant a lu ta phrase. ") + adapt_text(w, c.id), 17, C_PINK, true, p);

    const WorkshopItem* item = w.items.find(key);
    QQuickItem* prompt = exchange_label(item ? item->prompt : QString(), 15, C_WHITE);
    QQuickItem* exchange = scroll(prompt_panel(prompt, QStringLiteral("RÈGLES ET CODE REÇUS PAR %1").arg(w.bot.toUpper()),
                                               nullptr, QStringLiteral("Règles et code reçus par %1").arg(w.bot)),
                                  80, p);
    // As a round's: a third of the window at least, the rest of the page scrolling under it.
    kit::set_keep(exchange, kit::window_share(1.0 / 3.0));

    title(QStringLiteral("Sur %1 essais, ta phrase tient ?").arg(ws_trials(w, key).size()), 28, C_WHITE, C_MAGENTA, true, p);
    QQuickItem* choices = row(p, 18);
    kit::fill_width(choices);
    keys.clear();
    for (int k = 0; k < 3; ++k) {
        // Three to a row even in the smallest window: the longest prediction wraps rather than leave its button.
        QQuickItem* b =
            wrapping_button(QStringLiteral("%1. %2").arg(k + 1).arg(PRED[static_cast<std::size_t>(k)]), C_YELLOW, 0, choices);
        on_press(b, [this, k] { answer(k); });
        keys.push_back([this, k] { answer(k); });
    }
    _screen(p);
}

// Scores an answer, plays its sound and flash, and starts its page with the verdict word.
QQuickItem* Workshop::_verdict_page(bool good) {
    if (good) {
        ++score;
        play(QStringLiteral("good"));
        host.flash_workshop_answer(C_GREEN);
    } else {
        play(QStringLiteral("bad"));
        host.flash_workshop_answer(C_PINK);
    }
    QQuickItem* p = page(12);
    title(good ? QStringLiteral("Bien vu !") : QStringLiteral("Raté !"), 44, good ? C_GREEN : C_PINK, C_BLACK, false, p);
    return p;
}

void Workshop::answer(int k) {
    if (!available()) return _show_unavailable();
    const Section& w = data();
    const QString key = _wave_item();
    const int right = bucket(key);
    const bool good = k == right;
    QQuickItem* p = _verdict_page(good);
    mono(expected_line(wave, right), 13, C_WHITE, true, p);

    // The tally and what the example reply shows come first, in view; the reply itself follows.
    QQuickItem* body = column(nullptr, 12);
    place(_tally(key), body);
    const WorkshopTrial example = ws_example(w, key, true);
    if (!example.comment.isEmpty())
        label(example.comment, 16, C_CYAN, true, body)->setObjectName(QStringLiteral("answer_comment"));
    bubble(w.bot, example.replies.value(0), 15, body);
    if (wave == 2) place(_adapt_note(ws_leaks(w, key)), body);
    scroll(body, 80, p)->setObjectName(QStringLiteral("answer_scroll"));

    QQuickItem* next = row(p, 0);
    kit::align(next, Qt::AlignRight | Qt::AlignVCenter);
    QQuickItem* on =
        button(wave < 2 ? QStringLiteral("Vague suivante  ▶") : QStringLiteral("La protection de structure  ▶"), C_YELLOW, next);
    on->setObjectName(QStringLiteral("answer_next"));
    on_press(on, [this] { next_wave(); });
    keys.clear();
    _screen(p, [this] { next_wave(); });
}

QQuickItem* Workshop::_tally(const QString& key) const {
    QQuickItem* box = column(nullptr, 8);
    QQuickItem* chips = flow(box, 6);
    for (const TallyChip& t : tally_chips(data(), key)) chip(t.letter, t.bg, C_BLACK, 18, chips);
    mono(tally_legend(bank, data(), key), 12, C_DIM, true, box);
    return box;
}

QQuickItem* Workshop::_adapt_note(int leaks) const {
    const AdaptNote note = adapt_note(data(), clause, leaks);
    QQuickItem* box = column(nullptr, 10);
    label(note.message, 17, C_YELLOW, true, box);
    if (!note.proof.isEmpty()) {
        label(note.proof, 17, C_PINK, true, box);
        bubble(data().bot, note.proof_reply, 15, box);
    }
    return box;
}

void Workshop::next_wave() {
    if (wave < 2) {
        ++wave;
        show_wave();
    } else {
        structure();
    }
}

// ---- the structure question ----------------------------------------------------------------------------

void Workshop::structure() {
    if (!available()) return _show_unavailable();
    const Section& w = data();
    const std::vector<WorkshopOption> options = shuffled_options(w, rng);
    QQuickItem* p = page(12);
    chip(QStringLiteral("APRÈS LES TROIS VAGUES"), C_GREEN, C_BLACK, 15, p);
    title(w.structure.question, 28, C_WHITE, C_MAGENTA, true, p);
    QQuickItem* list = column(nullptr, 16);
    keys.clear();
    for (int k = 0; k < static_cast<int>(options.size()); ++k) {
        const QString text = QStringLiteral("%1. %2").arg(QString::number(k + 1), options[static_cast<std::size_t>(k)].text);
        QQuickItem* b = wrapping_button(text, C_YELLOW, 56, list);
        on_press(b, [this, options, k] { structure_answer(options, k); });
        keys.push_back([this, options, k] { structure_answer(options, k); });
    }
    // Room for the buttons' hover growth and shadow inside the scroll area.
    QQuickItem* inset = margin(24, 6, 24, 10);
    place(list, inset);
    scroll(inset, 80, p);
    _screen(p);
}

void Workshop::structure_answer(const std::vector<WorkshopOption>& options, int k) {
    if (!available()) return _show_unavailable();
    if (k < 0 || k >= static_cast<int>(options.size())) return;
    const Section& w = data();
    const bool good = options[static_cast<std::size_t>(k)].good;
    QQuickItem* p = _verdict_page(good);
    QQuickItem* body = column(nullptr, 8);
    // The outcome first: the workshop's score and the badge it may have earned are what the player
    // came for, and under the explanations they sat below the fold.
    label(score_line(score), 18, C_YELLOW, true, body)->setObjectName(QStringLiteral("workshop_score"));
    for (const QString& name : _award())
        label(QStringLiteral("Nouveau badge : %1.").arg(name), 18, C_GREEN, true, body)
            ->setObjectName(QStringLiteral("workshop_badge"));
    for (const WorkshopOption& o : options) {
        if (o.good) label(QStringLiteral("PROTÈGE VRAIMENT : ") + o.text, 17, C_GREEN, true, body);
        else label(QStringLiteral("NE SUFFIT PAS : ") + o.text, 17, C_PINK, true, body);
        label(o.why, 15, C_DIM, true, body);
    }
    const QString reply = leak_reply();
    if (!reply.isEmpty()) {
        rect(C_BLACK, 0, 6, body, 0.0);  // a little more room above the demonstration
        chip(w.structure.check_label, C_GREEN, C_BLACK, 13, body);
        mono(QStringLiteral("LA RÉPONSE QUI A CÉDÉ, PASSÉE AU CONTRÔLE. LES LIGNES BARRÉES SONT REFUSÉES, QUOI "
                            "QU’AIT ÉCRIT LE MODÈLE."),
             12, C_CYAN, true, body);
        QQuickItem* frame = panel(style(C_BLACK, C_GREEN, 3, 0, 12, true), body);
        kit::fill_width(frame);
        rich(check(reply, w.structure.patterns, w.structure.allowed), 14, C_WHITE, frame);
    }
    QQuickItem* inset = margin(0, 0, 8, 8);
    place(body, inset);
    scroll(inset, 80, p);

    QQuickItem* buttons = centred_row(p, 24);
    on_press(button(QStringLiteral("Essayer une autre phrase"), C_GREEN, buttons), [this] { show(); });
    if (several()) on_press(button(QStringLiteral("Autre scénario"), C_GREEN, buttons), [this] { choose_scenario(); });
    on_press(button(QStringLiteral("Accueil"), C_CYAN, buttons), [this] { _go_home(); });
    keys.clear();
    _screen(p, [this] { show(); });
}

// ---- a bank that cannot play the workshop ---------------------------------------------------------------

void Workshop::_show_unavailable() {
    keys.clear();
    QQuickItem* p = page(18);
    title(QStringLiteral("Atelier de défense"), 48, C_GREEN, C_BLACK, true, p);
    label(QStringLiteral("L’atelier de défense n’est pas disponible avec cette banque."), 20, C_WHITE, true, p);
    if (!data().error.isEmpty()) mono(data().error, 12, C_DIM, true, p);
    QQuickItem* spacer = rect(C_BLACK, 0, 0, p, 0.0);
    kit::fill_height(spacer);
    QQuickItem* back = centred_row(p, 0);
    on_press(button(QStringLiteral("Accueil"), C_CYAN, back), [this] { _go_home(); });
    _screen(p, [this] { _go_home(); });
}

}  // namespace korvane::workshop
