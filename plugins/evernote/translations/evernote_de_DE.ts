<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>EvernotePlugin</name>
    <message>
        <location filename="../src/EvernotePlugin.cpp" line="+138"/>
        <location line="+37"/>
        <source>Unable to sync with %0.</source>
        <translation>Synchronisieren mit %0 nicht möglich.</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Please install %0 on your computer.</source>
        <translation>Bitte installieren Sie %0 auf Ihrem Computer.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Files synchronized with %0.</source>
        <translation>Dateien mit %0 synchronisiert.</translation>
    </message>
</context>
</TS>
