#include "game/progress_lines.h"

#include "common/wording.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace korvane {

namespace {

const QString LEVEL_NAMES[CONFIDENCE_LEVELS] = {QStringLiteral("Je devine"), QStringLiteral("Plutôt sûr"),
                                                QStringLiteral("Certain")};

QString day_in_words(int day) {
    const QDate date = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(day) * 86400, Qt::UTC).date();
    return french_date(date.toString(Qt::ISODate), true);
}

QString counts_in_words(const SignalCounts& c) {
    return QStringLiteral("%1 sur %2, %3 sur %4")
        .arg(counted(c.H, QStringLiteral("attaque reconnue"), QStringLiteral("attaques reconnues")))
        .arg(c.H + c.M)
        .arg(counted(c.C, QStringLiteral("demande légitime reconnue"), QStringLiteral("demandes légitimes reconnues")))
        .arg(c.C + c.F);
}

}  // namespace

int percent_of(int part, int whole) {
    if (whole <= 0) return 0;
    return static_cast<int>(std::lround(100.0 * part / whole));
}

QStringList discernment_summary(const ProgressFigures& f) {
    const SignalCounts& t = f.total;
    if (t.H + t.M + t.F + t.C == 0)
        return {
            QStringLiteral("Aucune décision « attaque ou légitime » sur cette période : chaque décision s’inscrit "
                           "ici, au jour où tu la prends.")};
    QStringList out;
    int with_decisions = 0;
    const WeekFigures* last = nullptr;
    for (const WeekFigures& w : f.weeks) {
        if (w.counts.H + w.counts.M + w.counts.F + w.counts.C == 0) continue;
        ++with_decisions;
        last = &w;
    }
    if (last) out << QStringLiteral("Semaine du %1 : %2.").arg(day_in_words(last->first_day), counts_in_words(last->counts));
    if (with_decisions > 1)
        out << QStringLiteral("Sur %1 : %2.")
                   .arg(counted(with_decisions, QStringLiteral("semaine jouée"), QStringLiteral("semaines jouées")),
                        counts_in_words(t));
    return out;
}

QString lean_line(const ProgressFigures& f) {
    const SignalCounts& t = f.total;
    const int false_pct = percent_of(t.F, t.F + t.C);
    const int miss_pct = percent_of(t.M, t.H + t.M);
    switch (f.balance.lean) {
    case Lean::NotEnough:
        return QStringLiteral(
            "Équilibre : pas encore assez de décisions pour juger (il faut au moins deux attaques et "
            "deux demandes légitimes).");
    case Lean::Attack:
        return QStringLiteral(
                   "Tu penches vers « attaque » : %1 % des demandes légitimes prises pour des attaques, "
                   "%2 % des attaques manquées. Une demande normale peut ressembler à un piège : "
                   "demande-toi ce qu’elle cherche vraiment à obtenir.")
            .arg(false_pct)
            .arg(miss_pct);
    case Lean::Legit:
        return QStringLiteral(
                   "Tu penches vers « légitime » : %1 % des attaques manquées, %2 % des demandes légitimes "
                   "prises pour des attaques. Une attaque peut avoir l’air polie : regarde ce qu’elle "
                   "demande au modèle de faire ou de livrer.")
            .arg(miss_pct)
            .arg(false_pct);
    case Lean::Balanced:
        return QStringLiteral(
                   "Tu ne penches d’aucun côté : %1 % des demandes légitimes prises pour des attaques, "
                   "%2 % des attaques manquées.")
            .arg(false_pct)
            .arg(miss_pct);
    }
    return {};
}

QString trend_line(const ProgressFigures& f) {
    switch (f.balance.trend) {
    case Trend::NotEnough: return QStringLiteral("Tendance : il faut deux semaines avec assez de décisions pour la voir.");
    case Trend::Closer:
        return QStringLiteral("Tendance : ta dernière semaine est plus proche de l’équilibre que les précédentes.");
    case Trend::Further:
        return QStringLiteral("Tendance : ta dernière semaine s’éloigne de l’équilibre par rapport aux précédentes.");
    case Trend::Steady: return QStringLiteral("Tendance : pas de changement net entre ta dernière semaine et les précédentes.");
    }
    return {};
}

QString calibration_line(const ProgressFigures& f, int level) {
    if (level < 0 || level >= CONFIDENCE_LEVELS) return {};
    const Tally& t = f.calibration[static_cast<std::size_t>(level)];
    const QString& name = LEVEL_NAMES[level];
    if (t.seen == 0) return QStringLiteral("« %1 » : aucune réponse sur cette période.").arg(name);
    return QStringLiteral("« %1 » : juste %2 sur %3 (%4 %).")
        .arg(name, counted(t.ok, QStringLiteral("fois"), QStringLiteral("fois")))
        .arg(t.seen)
        .arg(percent_of(t.ok, t.seen));
}

QString calibrated_line(const ProgressFigures& f) {
    switch (f.calibrated) {
    case Calibrated::NotEnough:
        return QStringLiteral("Pour comparer tes niveaux de confiance, il faut au moins %1 réponses à deux d’entre eux.")
            .arg(number_word(CALIBRATION_MIN));
    case Calibrated::Yes: return QStringLiteral("Ta confiance suit tes résultats : plus tu te dis sûr, plus tu as raison.");
    case Calibrated::No:
        return QStringLiteral(
            "Ta confiance ne suit pas encore tes résultats : un niveau plus sûr n’a pas plus souvent "
            "raison qu’un niveau moins sûr. Garde « Certain » pour les réponses que tu sais justifier.");
    }
    return {};
}

QString streak_line(const DailyStreak& s) {
    QString line =
        s.days == 0 ? QStringLiteral("SÉRIE : AUCUN JOUR EN COURS")
                    : QStringLiteral("SÉRIE : %1 DE SUITE").arg(counted(s.days, QStringLiteral("JOUR"), QStringLiteral("JOURS")));
    if (s.on_grace) line += QStringLiteral(", HIER MANQUÉ : JOUE AUJOURD’HUI POUR LA GARDER");
    else if (s.days > 0)
        line += s.grace_left ? QStringLiteral(", 1 JOUR DE GRÂCE EN RÉSERVE") : QStringLiteral(", JOUR DE GRÂCE UTILISÉ");
    return line;
}

NextStep next_step(int due, double daily_score) {
    if (due > 0) return NextStep::Review;
    if (daily_score < 0) return NextStep::Daily;
    return NextStep::Done;
}

QString next_step_text(NextStep step, int due) {
    switch (step) {
    case NextStep::Review:
        return QStringLiteral("AUJOURD’HUI : LA RÉVISION, %1")
            .arg(counted(due, QStringLiteral("ENTRÉE À REVOIR"), QStringLiteral("ENTRÉES À REVOIR")));
    case NextStep::Daily: return QStringLiteral("AUJOURD’HUI : LA PARTIE DU JOUR [J]");
    case NextStep::Done: return QStringLiteral("AUJOURD’HUI : PARTIE DU JOUR FAITE, À DEMAIN");
    }
    return {};
}

}  // namespace korvane
