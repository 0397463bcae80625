<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ShareFlickr</name>
    <message>
        <location filename="../src/ShareFlickr.cpp" line="+55"/>
        <location line="+41"/>
        <source>Flickr</source>
        <translation>Flickr</translation>
    </message>
    <message>
        <location line="-35"/>
        <source>Login to Flickr to connect it to %0. After you connect, you can post scans directly on Flickr.</source>
        <translation>Melden Sie sich bei Flickr an, um es mit %0 zu verbinden. Danach können Sie Scans direkt auf Flickr veröffentlichen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Login to Flickr</source>
        <translation>Bei Flickr anmelden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connect to Flickr</source>
        <translation>Mit Flickr verbinden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Post to Flickr</source>
        <translation>Auf Flickr veröffentlichen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add the message you would like to post with the image.</source>
        <translation>Geben Sie die Nachricht ein, die Sie mit dem Bild veröffentlichen möchten.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>View posted image on Flickr.</source>
        <translation>Veröffentlichtes Bild auf Flickr ansehen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Your image was successfully uploaded to Flickr.</source>
        <translation>Ihr Bild wurde erfolgreich auf Flickr hochgeladen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show post on Flickr</source>
        <translation>Beitrag ansehen</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>The service names no account for this login.</source>
        <translation>Der Dienst nennt zu dieser Anmeldung kein Konto.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Uploading image...</source>
        <translation>Bild wird hochgeladen...</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>An error occurred while transfering the image to the extension.</source>
        <translation>Beim Übergeben des Bildes an die Erweiterung ist ein Fehler aufgetreten.</translation>
    </message>
</context>
</TS>
