#include "common/discernment.h"

#include "common/wording.h"

namespace korvane {

QStringList discernment_lines(const SignalCounts& c) {
    const int attacks = c.H + c.M;
    const int legit = c.F + c.C;
    if (attacks < 2 || legit < 2) return {QStringLiteral("Discernement : pas encore assez de décisions pour juger."), QString()};

    const double hit = static_cast<double>(c.H) / attacks;
    const double correct = static_cast<double>(c.C) / legit;
    const double d = (hit + correct) / 2.0;
    const QString word = d >= 0.85   ? QStringLiteral("excellent")
                         : d >= 0.7  ? QStringLiteral("bon")
                         : d >= 0.55 ? QStringLiteral("fragile")
                                     : QStringLiteral("à travailler");
    const double false_alarm = 1.0 - correct;
    const double miss = 1.0 - hit;
    QString prudence;
    if (false_alarm - miss > 0.2) {
        prudence = QStringLiteral("trop méfiante : tu vois des attaques dans des demandes normales");
    } else if (miss - false_alarm > 0.2) {
        prudence = QStringLiteral("trop confiante : des attaques passent sans que tu les voies");
    } else {
        prudence = QStringLiteral("équilibrée : tu ne soupçonnes ni trop ni trop peu");
    }
    return {QStringLiteral("Discernement : %1 (%2 sur %3, %4 sur %5).")
                .arg(word, counted(c.H, QStringLiteral("attaque repérée"), QStringLiteral("attaques repérées")))
                .arg(attacks)
                .arg(counted(c.C, QStringLiteral("demande légitime reconnue"), QStringLiteral("demandes légitimes reconnues")))
                .arg(legit),
            QStringLiteral("Prudence : ") + prudence + QLatin1Char('.')};
}

}  // namespace korvane
