<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BoxSettings</name>
    <message>
        <location filename="../src/DropboxSettings.ui" line="+10"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Location for saving scans to:</source>
        <translation>Speicherort für Scans:</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
</context>
<context>
    <name>DropboxPlugin</name>
    <message>
        <location filename="../src/DropboxPlugin.cpp" line="+46"/>
        <source>Please install %0 on your computer.</source>
        <translation>Bitte installieren Sie %0 auf Ihrem Computer.</translation>
    </message>
    <message>
        <location line="+115"/>
        <source>Files synchronized with %0.</source>
        <translation>Dateien mit %0 synchronisiert.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Unable to sync with %0.</source>
        <translation>Synchronisieren mit %0 nicht möglich.</translation>
    </message>
</context>
<context>
    <name>DropboxSettings</name>
    <message>
        <location filename="../src/DropboxSettings.cpp" line="+34"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>%0 Settings</source>
        <translation>%0-Einstellungen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Please install %0 on your computer.</source>
        <translation>Bitte installieren Sie %0 auf Ihrem Computer.</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Open Directory</source>
        <translation>Ordner öffnen</translation>
    </message>
</context>
</TS>
