// The shipped bank, loaded without the loader's messages on the bench's output.
#pragma once

#include "bank/bank.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

namespace bench {

// False when the shipped bank is missing or refused.
inline bool load_shipped(korvane::Bank& bank) {
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool ok = QFile::exists(QStringLiteral(KORVANE_BANK)) && bank.load_file(QStringLiteral(KORVANE_BANK));
    qInstallMessageHandler(previous);
    return ok;
}

}  // namespace bench
