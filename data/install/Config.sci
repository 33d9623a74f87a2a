; Tolvek3D_KRV configuration of the sample installation: one station with one simulation
; module, the sea-water cooling system trainer. INFO syntax; every key not written here takes
; its default. Values in double quotes treat "\" as an escape: write folders unquoted.
SimulatorConfig_Section
{
    sSimNameOrStation "Sea-Water Cooling System"
    sSimulatorVersion KRV
    sWindowTitle "Tolvek3D KRV"
    sLanguage eng

    ; Files on disk, no resource library.
    bGFXFromResource 0
    bPlaySounds 1

    ; One monitor, covered by the window without a frame: the menu bar along the bottom edge is
    ; laid out for the monitor's own size, which a bordered window's smaller client area would cut.
    iMultiMonitorsMaxCount 1
    bMultiMonitorsSet 0
    bMultiMonitor3D 0
    iWindowsWithBorder 0
    iDoNotUse1stMonitor 0
    sResolution Auto

    ; A stand-alone trainer: no master, no slaves, the module carries out its own commands.
    iMasterSlaveInstr 0
    iSlavesCount 0
    bNetworkVersion 0
    bStandAloneCBTModule 1

    ; Shown while the scene loads; drawn by the build (data/pictures).
    sLoadingBmpFileName Loading.bmp

    ; The menus: the button sheet drawn by the build (data/pictures), and the bar along the
    ; bottom edge with the map, pause, back and exit buttons.
    sNavButtonsFileName NavButtons.png
    bShowPauseButton 1
    bShowBackButton 1

    iStartRoomNo 0
    iRenderQuality 10
    bUseFX 0
    bHelpEnabledOnStartup 1
}

SimModules_DLL
{
    Halcora
    {
        bEnabled 1
        i_gDT_ID 0
        sSimModulePath Halcora
        sSimModulesDllFileName Halcora_3D_SMD_KRV.smd
        sSerializableName Halcora_KRV
        sSceneINFOFileName Halcora.sdi
        sTolvek2DQtFileName Halcora_2D.so
        sSimModule_QDTDescriptionsXlsFileName QDTDescriptions.xls
    }
}

; The buttons over the room map (shown with the map window): the rooms' overviews and the
; set-ups, in the map's "GO TO" and "SET-UPS" boxes. Places count from the map's top left corner;
; sources are in the button sheet.
MapButtons
{
    MAPBUTTON
    {
        sBoxView SW_PumpRoom_Overview
        bForray 0
        bResetBoxes 1
        iMapButtonDestX 30
        iMapButtonDestY 84
        iMapButtonWidth 100
        iMapButtonHeight 24
        iMapButtonSrcX 0
        iMapButtonSrcY 0
    }
    MAPBUTTON
    {
        sBoxView SW_CoolerRoom_Overview
        bForray 0
        bResetBoxes 1
        iMapButtonDestX 30
        iMapButtonDestY 114
        iMapButtonWidth 100
        iMapButtonHeight 24
        iMapButtonSrcX 0
        iMapButtonSrcY 24
    }
    MAPBUTTON
    {
        sMapButtonCommand LoadSetup
        bDisconectFromGroup 1
        iMapButtonDestX 30
        iMapButtonDestY 214
        iMapButtonWidth 100
        iMapButtonHeight 24
        iMapButtonSrcX 0
        iMapButtonSrcY 48
    }
    MAPBUTTON
    {
        sMapButtonCommand SaveSetup
        bDisconectFromGroup 1
        iMapButtonDestX 30
        iMapButtonDestY 244
        iMapButtonWidth 100
        iMapButtonHeight 24
        iMapButtonSrcX 0
        iMapButtonSrcY 72
    }
}
