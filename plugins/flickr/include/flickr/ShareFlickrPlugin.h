#pragma once

#include "sharebase/SharePluginBase.h"

// The Flickr extension object: its run opens the Flickr share window.
class ShareFlickrPlugin : public SharePluginBase {
    Q_OBJECT

public:
    ShareFlickrPlugin(const QString& name, const QString& id);

protected:
    ShareBase* createWindow(QWidget* parent) override;
};
