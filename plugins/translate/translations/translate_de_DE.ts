<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>GoogleTranslateApp</name>
    <message>
        <location filename="../src/GoogleTranslateApp.cpp" line="+52"/>
        <source>The translation could not be shown: no web browser could be started. Choose a default web browser in your desktop&apos;s settings, then try again.</source>
        <translation>Die Übersetzung konnte nicht angezeigt werden: Es ließ sich kein Webbrowser starten. Wählen Sie in den Einstellungen Ihres Desktops einen Standard-Webbrowser und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Warning: Text too long for Google Translate.</source>
        <translation>Warnung: Der Text ist zu lang für den Google Übersetzer.</translation>
    </message>
</context>
<context>
    <name>GoogleTranslateSettings</name>
    <message>
        <location filename="../src/GoogleTranslateSettings.ui" line="+9"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Input language:</source>
        <translation>Ausgangssprache:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Output language:</source>
        <translation>Zielsprache:</translation>
    </message>
    <message>
        <location filename="../src/GoogleTranslateSettings.cpp" line="+43"/>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Auto Detection</source>
        <translation>Automatisch erkennen</translation>
    </message>
</context>
</TS>
