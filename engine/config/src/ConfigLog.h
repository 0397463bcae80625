#pragma once

#include "foundation/logging/BaseLogger.h"

// The configuration logs through the engine logger under one source tag.
#define QP_CONFIG_LOG_TAG "./core/base/configuration"
#define configLogError(...) LoggerSingleton::instance().logError(QP_CONFIG_LOG_TAG, __VA_ARGS__)
#define configLogWarning(...) LoggerSingleton::instance().logWarning(QP_CONFIG_LOG_TAG, __VA_ARGS__)
