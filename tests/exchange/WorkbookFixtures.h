#pragma once

// The workbooks of the import tests, written at test time by
// make_workbooks.py (python3-openpyxl and python3's zipfile) into a temporary
// folder, with what each must give (expected.json).

#include "Patience.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

class WorkbookFixtures {
public:
    // `quick` leaves out the two slow hostile files.
    explicit WorkbookFixtures(bool quick = false) {
        QStringList arguments{QStringLiteral(PAWTRAIL_WORKBOOK_SCRIPT), m_dir.path()};
        if (quick)
            arguments << QStringLiteral("--quick");
        QProcess python;
        python.start(QStringLiteral(PAWTRAIL_PYTHON3), arguments);
        if (!Patience::ended(python, "the workbook maker", __FILE__, __LINE__) ||
            python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
            m_error = QString::fromLocal8Bit(python.readAllStandardError());
            if (m_error.isEmpty())
                m_error = python.errorString();
            return;
        }
        QFile file(path(QStringLiteral("expected.json")));
        if (file.open(QIODevice::ReadOnly))
            m_expected = QJsonDocument::fromJson(file.readAll()).object();
    }

    // Empty when the files were written; else why not.
    const QString& error() const { return m_error; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // name -> {"table", "rows", "worksheets"}
    QJsonObject workbooks() const {
        return m_expected.value(QStringLiteral("workbooks")).toObject();
    }
    // name -> error kind
    QJsonObject hostile() const { return m_expected.value(QStringLiteral("hostile")).toObject(); }

    static std::vector<QStringList> rows(const QJsonArray& array) {
        std::vector<QStringList> out;
        for (const QJsonValue& row : array) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells.append(cell.toString());
            out.push_back(cells);
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_error;
    QJsonObject m_expected;
};
