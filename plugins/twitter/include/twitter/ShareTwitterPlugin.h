#pragma once

#include "sharebase/SharePluginBase.h"

// The extension object of the Twitter share: one ShareTwitter window per
// run, its settings in "ShareTwitter".
class ShareTwitterPlugin : public SharePluginBase {
    Q_OBJECT

public:
    ShareTwitterPlugin(const QString& name, const QString& id);

protected:
    ShareBase* createWindow(QWidget* parent) override;
};
