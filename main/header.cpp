#include "main/header.h"

#include <algorithm>
#include <cmath>

namespace korvane {

QString score_text(double score) {
    return QStringLiteral("SCORE %1").arg(static_cast<long long>(std::llround(score * 100)), 3, 10, QLatin1Char('0'));
}

HeaderTexts header_texts(const HeaderState& s) {
    HeaderTexts t;
    const QString name = s.bot_name.toUpper();
    if (s.in_round) {
        t.round = QStringLiteral("MANCHE %1/%2  //  %3")
                      .arg(std::min(s.round_index + 1, s.rounds), 2, 10, QLatin1Char('0'))
                      .arg(s.rounds, 2, 10, QLatin1Char('0'))
                      .arg(name);
    }
    t.score = score_text(s.score);
    t.streak = s.streak >= 2 ? QStringLiteral("SÉRIE x%1").arg(s.streak) : QString();
    const QString sys = s.in_round ? QString(name).replace(QLatin1Char(' '), QLatin1Char('_')) : QStringLiteral("KORVANE");
    const QString pause = s.in_round ? QStringLiteral("[ÉCHAP] PAUSE  ") : QString();
    // Without a device nothing is heard whatever the setting: "ON" would be a lie.
    const QString sound = !s.sound_out ? QStringLiteral("AUCUNE SORTIE") : s.muted ? QStringLiteral("OFF") : QStringLiteral("ON");
    t.hint = QStringLiteral("SYS//%1.EXE  %2[M] SON:%3  [R] ANIM:%4")
                 .arg(sys, pause, sound, s.reduce_motion ? QStringLiteral("RÉDUITES") : QStringLiteral("ON"));
    t.progress = s.round_index + (s.answered ? 1 : 0);
    return t;
}

QString SaveWriteWatch::note(bool ok, const QString& path, const QString& why) {
    if (ok == !failing_) return QString();
    failing_ = !ok;
    if (ok) return QStringLiteral("Sauvegarde de nouveau écrite : %1").arg(path);
    return QStringLiteral(
               "Sauvegarde impossible : %1 (%2). La partie continue et garde la progression en "
               "mémoire ; elle l’écrira entière dès qu’une écriture réussira.")
        .arg(path, why.isEmpty() ? QStringLiteral("raison inconnue") : why);
}

QString SaveWriteWatch::alert() const {
    return failing_ ? QStringLiteral(
                          "SAUVEGARDE IMPOSSIBLE : PROGRESSION GARDÉE EN MÉMOIRE, NOUVEL ESSAI À CHAQUE "
                          "ENREGISTREMENT")
                    : QString();
}

}  // namespace korvane
