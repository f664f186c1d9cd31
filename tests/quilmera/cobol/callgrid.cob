      *> Calls the grid module's command entry by name with the command
      *> word in GRID_COMMAND (and the data folder of the common area in
      *> GRID_DATA_FOLDER) and shows the return code it gave.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. callgrid.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 HOST-BLOCK            PIC X(83) VALUE SPACES.
       01 GRID-RECORD.
          05 FILLER             PIC X(48) VALUE SPACES.
          05 COMMAND-WORD       PIC X(20) VALUE SPACES.
          05 FILLER             PIC X(3204) VALUE SPACES.
          05 DATA-FOLDER        PIC X(150) VALUE SPACES.
          05 FILLER             PIC X(1698) VALUE SPACES.
       01 SHOWN-CODE            PIC -(9)9.
       PROCEDURE DIVISION.
           ACCEPT COMMAND-WORD FROM ENVIRONMENT "GRID_COMMAND"
           ACCEPT DATA-FOLDER FROM ENVIRONMENT "GRID_DATA_FOLDER"
           CALL "quilmera" USING HOST-BLOCK GRID-RECORD
           MOVE RETURN-CODE TO SHOWN-CODE
           DISPLAY "RETURN-CODE " FUNCTION TRIM(SHOWN-CODE)
           STOP RUN.
