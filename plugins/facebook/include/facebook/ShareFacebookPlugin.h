#pragma once

#include "facebook/ShareFacebook.h"
#include "sharebase/SharePluginBase.h"

// The Facebook share extension: its window for the scan, and the share
// settings dialog on the settings page the host gives it.
class ShareFacebookPlugin : public SharePluginBase {
    Q_OBJECT

public:
    ShareFacebookPlugin(const QString& name, const QString& id);

protected:
    ShareBase* createWindow(QWidget* parent) override { return new ShareFacebook(parent); }
};
