      *> Writes CNTEELEN.DAT afresh (name from CNTFILE) from a flat file of
      *> 790-character records (name from CNTSOURCE), showing each status.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. cntwrite.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
       COPY "cntfile.cpy".
           SELECT SRC ASSIGN TO DYNAMIC WS-SOURCE
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-SRC-ST.
       DATA DIVISION.
       FILE SECTION.
       COPY "cntrecord.cpy".
       FD  SRC.
       01  SRC-REC PIC X(790).
       WORKING-STORAGE SECTION.
       01 WS-NAME   PIC X(1024).
       01 WS-SOURCE PIC X(1024).
       01 WS-ST     PIC XX.
       01 WS-SRC-ST PIC XX.
       PROCEDURE DIVISION.
           ACCEPT WS-NAME FROM ENVIRONMENT "CNTFILE"
           ACCEPT WS-SOURCE FROM ENVIRONMENT "CNTSOURCE"
           OPEN OUTPUT CNT
           DISPLAY "OPEN " WS-ST
           OPEN INPUT SRC
           PERFORM UNTIL WS-SRC-ST NOT = "00"
               READ SRC
               IF WS-SRC-ST = "00"
                   WRITE CNT-REC FROM SRC-REC
                   DISPLAY "WRITE " WS-ST
               END-IF
           END-PERFORM
           CLOSE SRC
           CLOSE CNT
           DISPLAY "CLOSE " WS-ST
           STOP RUN.
