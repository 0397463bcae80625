<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>GoogleSearchByImage</name>
    <message>
        <location filename="../src/GoogleSearchByImage.cpp" line="+143"/>
        <source>The image search failed: the scan could not be sent to the service. Check your internet connection, then try again.</source>
        <translation>Die Bildersuche ist fehlgeschlagen: Der Scan konnte nicht an den Dienst gesendet werden. Prüfen Sie Ihre Internetverbindung und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The image search failed: the service sent no result page. Try again later.</source>
        <translation>Die Bildersuche ist fehlgeschlagen: Der Dienst hat keine Ergebnisseite gesendet. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The search result could not be shown: no web browser could be started. Choose a default web browser in your desktop&apos;s settings, then try again.</source>
        <translation>Das Suchergebnis konnte nicht angezeigt werden: Es konnte kein Webbrowser gestartet werden. Wählen Sie in den Einstellungen Ihrer Arbeitsumgebung einen Standard-Webbrowser und versuchen Sie es dann erneut.</translation>
    </message>
</context>
</TS>
