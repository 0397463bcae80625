/*
 * Builds the widgets and layouts of the strip and hands them out through public pointers, which
 * are null until setupUi has run. The strip owns the labels and layouts as their Qt parent, so
 * deleting the form object leaves them alone.
 */
#pragma once

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QVariant>

// The notification strip's form: the icon on the left, the message beside it.
class Ui_NotificationItem {
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* icon = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* message = nullptr;

    // Meant for one call per strip, since a widget takes only one layout.
    void setupUi(QFrame* strip)
    {
        if (strip->objectName().isEmpty())
            strip->setObjectName(QStringLiteral("NotificationItem"));
        strip->resize(250, 35);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(strip->sizePolicy().hasHeightForWidth());
        strip->setSizePolicy(policy);
        strip->setProperty("uiHilite", QVariant(true));
        horizontalLayout = new QHBoxLayout(strip);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        icon = new QLabel(strip);
        icon->setObjectName(QStringLiteral("icon"));
        // The icon keeps the size of its content, and spare width goes to the message.
        QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
        fixed.setHeightForWidth(icon->sizePolicy().hasHeightForWidth());
        icon->setSizePolicy(fixed);
        horizontalLayout->addWidget(icon);
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        message = new QLabel(strip);
        message->setObjectName(QStringLiteral("message"));
        message->setWordWrap(true);
        // Starting values only; NotificationItem::showNotification sets both link handling and
        // text interaction for each message.
        message->setOpenExternalLinks(true);
        message->setTextInteractionFlags(Qt::NoTextInteraction);
        verticalLayout->addWidget(message);
        horizontalLayout->addLayout(verticalLayout);
        retranslateUi(strip);
        QMetaObject::connectSlotsByName(strip);
    }

    // Needs the labels made by setupUi. It writes placeholder texts, so a later call would replace
    // the message and the icon on show.
    void retranslateUi(QFrame*)
    {
        icon->setText(QCoreApplication::translate("NotificationItem", "ICON"));
        message->setText(QCoreApplication::translate("NotificationItem", "MESSAGE"));
    }
};
