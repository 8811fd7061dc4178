;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare LoadIcons (  ) 
Declare PlayBeep (  ) 
;}
;{ Functions
Procedure LoadIcons()
CatchImage(0, ?Icon)
CatchImage(1, ?Logo)
EndProcedure
DataSection
Icon: : IncludeBinary "gfx/png/app.png"
Logo:
IncludeBinary "shared/logo.png"
Missing: : IncludeBinary "gfx/png/none.png"
EndDataSection
IncludePath "assets"
Procedure PlayBeep()
CatchSound(0, ?Beep)
EndProcedure
DataSection
Beep: : IncludeBinary "beep.wav"
EndDataSection
IncludePath ""
DataSection
Readme: : IncludeBinary "data/readme.txt"
EndDataSection
LoadIcons()
PlayBeep()
;}
