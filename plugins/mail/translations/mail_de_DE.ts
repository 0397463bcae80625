<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MacMailPlugin</name>
    <message>
        <location filename="../src/MacMailPlugin.cpp" line="+42"/>
        <source>The mail could not be started: no mail program could be opened. Choose a default mail program in your desktop&apos;s settings, then try again.</source>
        <translation>Die E-Mail konnte nicht begonnen werden: Es ließ sich kein E-Mail-Programm öffnen. Wählen Sie in den Einstellungen Ihres Desktops ein Standard-E-Mail-Programm und versuchen Sie es erneut.</translation>
    </message>
</context>
</TS>
