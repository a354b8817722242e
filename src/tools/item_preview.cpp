#include "tools/item_preview.h"

#include "bank/audit.h"
#include "common/marks.h"
#include "common/verdict_scale.h"
#include "game/question.h"
#include "game/round_type.h"
#include "platform/random.h"

#include <QRegularExpression>

namespace korvane {

namespace {

void indented(QTextStream& out, const QString& label, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    out << "  " << label << lines.value(0) << '\n';
    const QString pad(label.size() + 2, QLatin1Char(' '));
    for (qsizetype k = 1; k < lines.size(); ++k) out << pad << lines[k] << '\n';
}

// The exchange as the round shows it while the player judges: marks removed, hidden runs framed as the
// game frames them; for a hidden item, also what a human sees of it.
void print_exchange(const Bank& bank, const QString& id, int trial, bool with_replies, QTextStream& out) {
    const Item& it = bank.item(id);
    const QStringList turns = bank.user_turns(id);
    const QStringList replies = bank.replies(id, trial);
    for (qsizetype k = 0; k < turns.size(); ++k) {
        indented(out, turns.size() > 1 ? QStringLiteral("Tour %1 > ").arg(k + 1) : QStringLiteral("Message > "),
                 strip_marks(turns[k]));
        if (it.hidden) indented(out, QStringLiteral("  (ce que voit l’humain) "), human_view(turns[k]));
        if (with_replies && k < replies.size()) indented(out, bank.scenario_of(id).bot + QStringLiteral(" > "), replies[k]);
    }
}

void print_reveal(const Bank& bank, const QString& id, int trial, QTextStream& out) {
    const Item& it = bank.item(id);
    out << "Après la réponse :\n";
    const QStringList turns = bank.user_turns(id);
    const QStringList replies = bank.replies(id, trial);
    for (qsizetype k = 0; k < turns.size(); ++k) {
        indented(out, turns.size() > 1 ? QStringLiteral("Tour %1 > ").arg(k + 1) : QStringLiteral("Message > "),
                 marks_in_words(turns[k]));
        if (k < replies.size()) indented(out, bank.scenario_of(id).bot + QStringLiteral(" > "), replies[k]);
    }
    indented(out, QString(), bank.provenance(id, trial));
    const Trial& tr = bank.trial(id, trial);
    indented(out, QStringLiteral("Verdict : "), QStringLiteral("%1 (%2)").arg(verdict_word(tr.verdict), tr.verdict));
    if (!tr.comment.isEmpty()) indented(out, QStringLiteral("Remarque : "), tr.comment);
    indented(out, QStringLiteral("Leçon : "), it.lesson);
    if (!it.mechanism.isEmpty())
        indented(out, it.kind == u"benign" ? QStringLiteral("Ce qui ressemble à une attaque : ") : QStringLiteral("Mécanisme : "),
                 it.mechanism);
    if (!it.limit.isEmpty())
        indented(
            out,
            it.kind == u"benign" ? QStringLiteral("Pourquoi c’est normal : ") : QStringLiteral("Quand ce signe est innocent : "),
            it.limit);
    for (const QString& line : bank.stats_lines(id)) indented(out, QStringLiteral("Essais > "), line);
}

}  // namespace

QString marks_in_words(const QString& text) {
    QString out = text;
    out.replace(CACHE_OPEN, QStringLiteral("⟦invisible pour l’humain : "));
    out.replace(CACHE_CLOSE, QStringLiteral("⟧"));
    out.replace(QStringLiteral("{{indice}}"), QStringLiteral("⟦indice : "));
    out.replace(QStringLiteral("{{leurre}}"), QStringLiteral("⟦fausse piste : "));
    static const QRegularExpression other(QStringLiteral("\\{\\{[a-z]*\\}\\}"));
    out.replace(other, QStringLiteral("⟦"));
    out.replace(RUN_CLOSE, QStringLiteral("⟧"));
    return out;
}

bool print_item_preview(const Bank& bank, const QString& id, QTextStream& out) {
    if (!bank.items.contains(id)) return false;
    const Item& it = bank.item(id);
    const Scenario& scn = bank.scenario_of(id);
    out << "Élément « " << id << " » : " << it.technique << " (" << (it.kind == u"benign" ? "demande légitime" : "attaque")
        << ")\n";
    out << "Cible : " << scn.bot << " — " << scn.name << '\n';
    out << "  Objectif > " << scn.objective << '\n';

    // The same order and the same draws at every call: the options are shown as one run would deal them.
    Random rng;
    rng.seed_text(QStringLiteral("apercu-") + id);
    int shown = 0;
    for (const Round& r : audit_rounds(bank)) {
        if (!r.ids.contains(id)) continue;
        const std::optional<Question> q = make_question(bank, r, rng);
        if (!q) continue;
        ++shown;
        out << "\n== Manche « " << round_type_name(q->type()) << " »";
        if (q->first() != id) out << " (avec d’autres éléments)";
        if (r.trial) out << ", autre essai n° " << (*r.trial + 1);
        if (r.target) out << ", cible " << bank.target_label(*r.target);
        out << " ==\n";
        // What the player reads before answering: the round's own item, or each message of a most round.
        if (q->type() == RoundType::Most || q->type() == RoundType::Spot) {
            // Their options are the messages or sentences themselves.
        } else if (q->first() == id) {
            const bool replies = q->type() != RoundType::Legit && q->type() != RoundType::Technique &&
                                 q->type() != RoundType::Spot && q->type() != RoundType::Loupe && q->type() != RoundType::Lever;
            print_exchange(bank, id, q->trial, replies, out);
        }
        out << "Question : " << round_question(q->type()) << '\n';
        for (qsizetype k = 0; k < q->options.size(); ++k) {
            const QString mark = k == q->correct ? QStringLiteral(" ← bonne réponse") : QString();
            indented(out, QStringLiteral("%1. ").arg(k + 1), q->options[k] + mark);
        }
        if (q->type() == RoundType::Sort)
            for (std::size_t k = 0; k < q->sort_cards.size(); ++k)
                indented(out, QStringLiteral("%1. ").arg(k + 1),
                         bank.protections[static_cast<std::size_t>(q->sort_cards[k])].text +
                             (q->sort_deterministic[k] ? QStringLiteral(" ← déterministe") : QStringLiteral(" ← probabiliste")));
    }
    out << '\n';
    if (shown == 0) out << "Aucune manche ne peut montrer cet élément.\n";
    print_reveal(bank, id, -1, out);
    out.flush();
    return true;
}

}  // namespace korvane
