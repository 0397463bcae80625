#pragma once

#include <QAbstractItemModel>
#include <QHostAddress>
#include <QListView>
#include <QListWidget>
#include <QString>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

// Input to the settings dialog as a user gives it, for this module's tests
// and the program's end-to-end test.
namespace dialogstest {

// Clicks the row of the settings dialog's page menu.
inline void clickRow(QListWidget* menu, int row)
{
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(row)).center());
}

// Ticks or unticks the OCR language of that name on its check box.
inline void tickLanguage(QListView* list, const QString& name)
{
    QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString().remove(QChar(0x200E)) == name) {
            // The check box sits at the row's left edge.
            const QRect rect = list->visualRect(index);
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
            return;
        }
    }
    ADD_FAILURE() << "no language " << name.toStdString();
}

// A loopback port that nothing listens on.
inline quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace dialogstest
