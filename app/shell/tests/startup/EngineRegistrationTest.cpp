/*
 * Checks that one call registers both the Qt blender builder and the OCR machine factory, neither
 * of which may be registered beforehand.
 */
#include "shell/startup/EngineRegistration.h"

#include <core/kit/Quillpad.h>
#include <render/blend/BlenderQtBuilder.h>

#include <gtest/gtest.h>

TEST(EngineRegistration, TheFacadeGetsTheQtBlenderAndTheOcrMachine)
{
    ASSERT_FALSE(rendering::blenderQtBuilder());
    ASSERT_FALSE(velmor::registeredOcrMachineFactory());
    shell::registerEngineParts();
    EXPECT_TRUE(rendering::blenderQtBuilder());
    EXPECT_TRUE(velmor::registeredOcrMachineFactory());
}
